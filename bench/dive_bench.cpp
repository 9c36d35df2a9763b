// The dive scene as a player meets it: the submarine swimming right near the surface,
// the rocky floor, the camera and the HUD. One fixed step headless, and one whole
// frame drawn offscreen at 1280 × 720.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/hud/joystick.h"
#include "engine/hud/screen.h"
#include "engine/render/render_system.h"
#include "engine/store/settings.h"

namespace {

struct Dive {
  std::filesystem::path store = std::filesystem::temp_directory_path() / "sheep-bench-dive.db";
  std::unique_ptr<eng::Engine> engine;
  explicit Dive(bool draw) {
    eng::Settings::Open(store);
    eng::Screen::SetSize(1280, 720);
    engine = std::make_unique<eng::Engine>();
    if (draw) eng::RenderSystem::Get().SetDevice(eng::RenderDevice::OpenOffscreen(1280, 720));
    engine->LoadSceneNow("SampleScene");
    eng::Joystick::SetScriptedInput(eng::Vec2{1, 0});
    engine->RunFrames(60, 1.0 / 60);  // under way
  }
  ~Dive() {
    eng::Joystick::SetScriptedInput(std::nullopt);
    engine.reset();
    eng::Settings::Close();
    std::filesystem::remove(store);
  }
};

void BM_DiveFixedStep(benchmark::State& state) {
  Dive dive(false);
  for (auto _ : state) dive.engine->Frame(0.02);  // one 0.02 s frame is one physics step
}
BENCHMARK(BM_DiveFixedStep)->Unit(benchmark::kMicrosecond);

void BM_DiveFrameWithCameraAndHud(benchmark::State& state) {
  Dive dive(true);
  for (auto _ : state) dive.engine->Frame(1.0 / 60);
}
BENCHMARK(BM_DiveFrameWithCameraAndHud)->Unit(benchmark::kMillisecond);

}  // namespace
