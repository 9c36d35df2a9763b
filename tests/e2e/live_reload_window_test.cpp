#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "engine/render/window_settings.h"
#include "engine/store/settings.h"
#include "support/display.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json Load(const fs::path& file) { return json::parse(std::ifstream(file)); }

std::string Read(const fs::path& file) {
  std::stringstream s;
  s << std::ifstream(file).rdbuf();
  return s.str();
}

// The text of the menu's title in a dump.
std::string TitleOf(const json& state) {
  for (const json& o : state["objects"])
    if (o["name"] == "Title")
      for (const json& c : o["components"])
        if (c["type"] == "Text") return c["text"].get<std::string>();
  return "(no title)";
}

// The game in a real window on a private copy of the assets, started in the background
// so that the test can change files while it runs.
class WindowRun {
 public:
  WindowRun() {
    fs::copy(SHEEP_ASSETS_DIR, dir_.path() / "assets", fs::copy_options::recursive);
  }
  ~WindowRun() {
    if (thread_.joinable()) thread_.join();
  }
  const fs::path& dir() const { return dir_.path(); }
  fs::path Asset(const std::string& relative) const { return dir_.path() / "assets" / relative; }

  void Start(const json& script, const std::string& options) {
    std::ofstream(dir_.path() / "script.json") << script.dump(1);
    // The window's system libraries leave allocations behind that no suppression can
    // name; the game's own leaks are checked by the headless runs of the same code.
    const std::string cmd = "cd " + dir_.path().string() + " && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
                            SHEEP_BINARY_DIR + "/sheep --assets " + Asset("").string() +
                            " --store s.db --log log.txt --script script.json " + options + " >out.txt 2>&1";
    thread_ = std::thread([this, cmd] { status_ = std::system(cmd.c_str()); });
  }
  // Waits for the run to write FILE (true) or to end without it.
  bool WaitFor(const std::string& file) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < until) {
      if (fs::exists(dir_.path() / file)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // written whole
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Waits for the end of the run; its exit code.
  int Finish() {
    thread_.join();
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
  std::string Output() const { return Read(dir_.path() / "out.txt"); }

  void EditTitle(const std::string& title) {
    json scene = Load(Asset("scenes/Menu.json"));
    for (json& o : scene["objects"]) SetTitle(o, title);
    std::ofstream(Asset("scenes/Menu.json")) << scene.dump(1);
  }

 private:
  // The menu's title, wherever in the object's tree it lies.
  static void SetTitle(json& o, const std::string& title) {
    if (o.value("name", "") == "Title")
      for (json& c : o["components"])
        if (c["type"] == "Text") c["text"] = title;
    if (o.contains("children"))
      for (json& child : o["children"]) SetTitle(child, title);
  }

  TempDir dir_;
  std::thread thread_;
  int status_ = -1;
};

json F5At(double time) {
  return json::array({{{"time", time}, {"press", "<Keyboard>/f5"}}, {{"time", time + 0.2}, {"release", "<Keyboard>/f5"}}});
}

// F5 in a window: a changed scene file is on screen after it, with the stored settings
// and the run's clock going on; a broken one leaves the scene as it was, shows the
// error in the panel and logs it once.
TEST(LiveReloadWindow, F5ReadsAChangedSceneAndKeepsTheSceneWhenAFileIsBroken) {
  if (!HasDisplay()) FAIL() << "this test opens a real window: run it with a display, e.g. xvfb-run -a build/test/e2e_tests";
  WindowRun run;
  json script = json::array({{{"time", 1}, {"dump", "before.json"}}});
  for (const json& step : F5At(3)) script.push_back(step);
  script.push_back({{"time", 4}, {"dump", "changed.json"}});
  for (const json& step : F5At(6)) script.push_back(step);
  script.push_back({{"time", 7}, {"dump", "broken.json"}});
  script.push_back({{"time", 7}, {"screenshot", "broken.png"}});
  script.push_back({{"time", 7.5}, {"quit", true}});
  run.Start(script, "--scene Menu --size 1280x720 --no-watch");

  ASSERT_TRUE(run.WaitFor("before.json")) << run.Output();
  run.EditTitle("Овцы под водой");
  ASSERT_TRUE(run.WaitFor("changed.json")) << run.Output();
  const std::string good = Read(run.Asset("scenes/Menu.json"));
  std::ofstream(run.Asset("scenes/Menu.json")) << good.substr(0, good.size() / 2);
  ASSERT_EQ(run.Finish(), 0) << run.Output();

  const json before = Load(run.dir() / "before.json"), changed = Load(run.dir() / "changed.json");
  const json broken = Load(run.dir() / "broken.json");
  EXPECT_EQ(TitleOf(before), "Sheep");
  EXPECT_EQ(TitleOf(changed), "Овцы под водой");
  EXPECT_EQ(changed["scene"], "Menu");
  EXPECT_EQ(changed["settings"], before["settings"]);
  EXPECT_GT(changed["time"].get<double>(), before["time"].get<double>()) << "the run's clock goes on";
  EXPECT_EQ(TitleOf(broken), "Овцы под водой") << "the running scene stays";
  EXPECT_EQ(broken["objects"].size(), changed["objects"].size());

  const std::string log = Read(run.dir() / "log.txt");
  size_t failures = 0;
  for (size_t at = log.find("live reload failed"); at != std::string::npos; at = log.find("live reload failed", at + 1))
    ++failures;
  EXPECT_EQ(failures, 1u) << log;
  EXPECT_NE(log.find("scenes/Menu.json"), std::string::npos) << log;

  // The panel's red edge, at the left of the panel below the top bar.
  SDL_Surface* loaded = IMG_Load((run.dir() / "broken.png").c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  const int x = static_cast<int>(shot->w * 0.1f) + 2, y = static_cast<int>(shot->h * 0.17f) + 10;
  const auto* pixel = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
  EXPECT_GT(pixel[0], 180) << "red at the panel's edge";
  EXPECT_LT(pixel[1], 90);
  EXPECT_LT(pixel[2], 90);
  SDL_FreeSurface(shot);
}

// Without F5: a change saved under the assets folder is on screen a moment later.
TEST(LiveReloadWindow, ASavedChangeReloadsByItself) {
  if (!HasDisplay()) FAIL() << "this test opens a real window: run it with a display, e.g. xvfb-run -a build/test/e2e_tests";
  WindowRun run;
  const json script = json::array({{{"time", 1}, {"dump", "before.json"}},
                                    {{"time", 4}, {"dump", "after.json"}},
                                    {{"time", 4.2}, {"quit", true}}});
  run.Start(script, "--scene Menu --size 1280x720");
  ASSERT_TRUE(run.WaitFor("before.json")) << run.Output();
  run.EditTitle("Сохранено");
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  EXPECT_EQ(TitleOf(Load(run.dir() / "before.json")), "Sheep");
  EXPECT_EQ(TitleOf(Load(run.dir() / "after.json")), "Сохранено");
}

// The window's size is kept between runs: a run in a 700 x 450 window leaves it in the
// store, and the next run without --size opens at that size.
TEST(LiveReloadWindow, TheWindowSizeOfOneRunIsTheNextRunsSize) {
  if (!HasDisplay()) FAIL() << "this test opens a real window: run it with a display, e.g. xvfb-run -a build/test/e2e_tests";
  WindowRun run;
  run.Start(json::array({{{"time", 0.5}, {"quit", true}}}), "--scene Menu --size 700x450");
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  {
    eng::Settings store(run.dir() / "s.db");
    EXPECT_EQ(store.GetInt(eng::WindowSettings::kWidthKey, 0), 700);
    EXPECT_EQ(store.GetInt(eng::WindowSettings::kHeightKey, 0), 450);
  }
  fs::remove(run.dir() / "script.json");
  run.Start(json::array({{{"time", 0.5}, {"screenshot", "next.png"}}, {{"time", 0.6}, {"quit", true}}}),
            "--scene Menu");
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string png = Read(run.dir() / "next.png");
  ASSERT_GT(png.size(), 24u);
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 700u);
  EXPECT_EQ(be32(20), 450u);
}

}  // namespace
