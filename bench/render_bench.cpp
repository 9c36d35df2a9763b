#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/render_device.h"

namespace {

// A small fish in the game's flat style: outlined body, tail, belly, eye.
constexpr const char* kFishSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="128" viewBox="0 0 256 128">
<path d="M20 64 L0 24 L0 104 Z" fill="#e07020" stroke="#803000" stroke-width="3"/>
<ellipse cx="130" cy="64" rx="110" ry="50" fill="#f09030" stroke="#803000" stroke-width="3"/>
<ellipse cx="140" cy="84" rx="80" ry="20" fill="#ffe0b0"/>
<circle cx="205" cy="52" r="9" fill="#202020"/>
</svg>)";

struct Sprite {
  eng::Vec2 center;
  float angle;
  bool flipX;
};

class BenchDir {
 public:
  BenchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sheep-bench-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One 1280 × 720 offscreen frame of 500 sprites of one SVG: the texture comes from
// the cache every draw, as sprite components fetch it. Argument 1 turns and mirrors them.
void OffscreenFrameOf500Sprites(benchmark::State& state) {
  const bool turned = state.range(0) != 0;
  BenchDir dir;
  std::string fish = (dir.path() / "fish.svg").string();
  std::ofstream(fish) << kFishSvg;
  std::unique_ptr<eng::RenderDevice> device = eng::RenderDevice::OpenOffscreen(1280, 720);

  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(0, 1280), y(0, 720), angle(-180, 180);
  std::vector<Sprite> sprites;
  for (int i = 0; i < 500; ++i) sprites.push_back({{x(random), y(random)}, turned ? angle(random) : 0, turned && i % 2 == 0});

  const eng::Vec2 size{64, 32};
  for (auto _ : state) {
    device->Clear({0.039f, 0.255f, 0.655f, 1});
    for (const Sprite& s : sprites) {
      const eng::Texture& texture = device->Textures().GetSvg(fish, size.x, size.y);
      device->DrawTexture(texture, s.center, size, s.angle, s.flipX, false);
    }
    device->Present();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sprites.size()));
}
BENCHMARK(OffscreenFrameOf500Sprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
