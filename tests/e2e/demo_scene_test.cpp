/*
 * Plays a recorded script in the Demo scene without a window and checks the outcome twice, in the
 * dumped state and in the screenshot. The dump comes first because the ball's position in it tells
 * where to look in the picture. A sample of open sea serves as the background colour that the
 * ball's pixels are compared with.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace {

struct Pixel {
  int r, g, b;
};

// Owns the loaded picture. A failed load or conversion leaves a null surface, so ok() must be
// checked before the size or a pixel is read.
class Png {
 public:
  explicit Png(const std::string& file) : surface_(IMG_Load(file.c_str())) {
    if (surface_) {
      // RGBA32 means the bytes r, g, b, a in that order on any platform, which At relies on.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(surface_);
      surface_ = rgba;
    }
  }
  ~Png() { SDL_FreeSurface(surface_); }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Pixel At(int x, int y) const {
    // Rows are pitch bytes apart, which may exceed width * 4. Nothing checks the range, so x and y
    // must lie inside the picture.
    auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_;
};

// Returns the first object of that name, or null; the pointer is valid only as long as DUMP.
const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& name) {
  for (const auto& o : dump["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

TEST(DemoScene, ScriptDrivesTheJoystickAndTheButtonAndTheScreenshotShowsThem) {
  TempDir dir;
  std::string script = std::string(SHEEP_ASSETS_DIR) + "/../tests/e2e/scripts/demo_drive.json";
  std::string cmd = "cd " + dir.path().string() + " && " + SHEEP_BINARY_DIR +
                    "/sheep --headless --scene Demo --store s.db --script " + script + " >log.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir.path() / "log.txt").rdbuf();

  nlohmann::json dump = nlohmann::json::parse(std::ifstream(dir.path() / "demo_drive.json"));
  const nlohmann::json* ball = FindObject(dump, "Ball");
  ASSERT_NE(ball, nullptr);
  float ballX = (*ball)["position"][0], ballY = (*ball)["position"][1];
  EXPECT_GT(ballX, -1.0f) << "the joystick pushed the ball right from x = -3";
  int crates = 0;
  for (const auto& o : dump["objects"]) crates += o["name"] == "Crate";
  EXPECT_EQ(crates, 2) << "the button dropped a crate beside the one of the scene";
  for (const auto& c : (*ball)["components"])
    if (c["type"] == "DemoPilot") {
      EXPECT_EQ(c["crates"], 1);
      EXPECT_GT(c["contacts"].get<int>(), 0);
    }

  Png shot((dir.path() / "demo_drive.png").string());
  ASSERT_TRUE(shot.ok());
  ASSERT_EQ(shot.width(), 1280);
  ASSERT_EQ(shot.height(), 720);
  Pixel sea = shot.At(640, 150);
  EXPECT_LT(std::abs(sea.r - 10), 8);
  EXPECT_LT(std::abs(sea.b - 167), 8);
  // The camera stands at (0, 0.5) and shows 10 units over the 720 pixels.
  int bx = static_cast<int>(640 + ballX * 72), by = static_cast<int>(360 - (ballY - 0.5f) * 72);
  // At 720 / 10 = 72 pixels a unit, with y turned over as rows grow downwards, a ball at (1, 0)
  // lands on pixel (712, 396). Of the 9 by 9 points around it, more than half must differ from the
  // sea.
  int notSea = 0;
  for (int dy = -20; dy <= 20; dy += 5)
    for (int dx = -20; dx <= 20; dx += 5) {
      Pixel p = shot.At(bx + dx, by + dy);
      notSea += std::abs(p.b - sea.b) + std::abs(p.r - sea.r) > 60;
    }
  EXPECT_GT(notSea, 40) << "the ball's sprite at " << bx << "," << by;
  int white = 0;  // the Russian label along the top left
  for (int y = 20; y < 62; ++y)
    for (int x = 24; x < 420; ++x) {
      Pixel p = shot.At(x, y);
      // All three channels must be bright, so the blue sea does not count as lettering.
      white += p.r > 200 && p.g > 200 && p.b > 200;
    }
  EXPECT_GT(white, 500);
}

}  // namespace
