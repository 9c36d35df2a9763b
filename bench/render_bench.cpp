#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/data/asset_path.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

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

// One engine frame of a 1280 × 720 world view: SpriteRenderer components of the fish,
// 500 of them in view (turned, half mirrored) and the rest of the argument's count spread
// over a world 40 times wider, which the frame sorts and culls, plus a bubble stream of
// about 200 particles.
void WorldFrameOfSpriteComponents(benchmark::State& state) {
  BenchDir dir;
  std::filesystem::path savedRoot = eng::AssetRoot();
  eng::SetAssetRoot(dir.path());
  std::ofstream(dir.path() / "fish.svg") << kFishSvg;
  {
    eng::Engine engine;
    eng::RenderSystem::Get().SetDevice(eng::RenderDevice::OpenOffscreen(1280, 720));
    eng::Scene& scene = engine.scene();
    eng::GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->orthographicSize = 9;

    const eng::Sprite fish = eng::Sprite::Load("fish.svg");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> inX(-16, 16), inY(-9, 9), farX(-640, 640), angle(-180, 180);
    for (int i = 0; i < state.range(0); ++i) {
      bool inView = i < 500;
      eng::GameObject* o = scene.CreateObject("fish");
      o->transform()->SetPosition({inView ? inX(random) : farX(random), inY(random), 0});
      o->transform()->SetLocalAngle(angle(random));
      auto* sr = o->AddComponent<eng::SpriteRenderer>();
      sr->sprite = fish;
      sr->size = {1.6f, 0.8f};
      sr->flipX = i % 2 == 0;
      sr->sortingOrder = i % 3;
    }
    auto* bubbles = scene.CreateObject("stream")->AddComponent<eng::ParticleSystem>();
    bubbles->rateOverTime = 200;
    bubbles->startSize = {0.1f, 0.25f};
    bubbles->simulationSpace = eng::SimulationSpace::World;

    engine.RunFrames(60, 1.0 / 60);
    for (auto _ : state) engine.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
  }
  eng::SetAssetRoot(savedRoot);
}
BENCHMARK(WorldFrameOfSpriteComponents)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
