// A window frame of the dive as SDL's default renderer draws it, vsync off: the
// scene, its HUD and 500 creature sprites in view, beside raw SDL in the same window
// drawing the same draws from one texture, and drawing the 500 sprites alone. Needs
// a display (./run bench gives it an Xvfb server).
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <ctime>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/data/asset_path.h"
#include "engine/hud/joystick.h"
#include "engine/hud/hud_renderer.h"
#include "engine/hud/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/settings.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kCreatures = 500;

struct CreatureArt {
  const char* path;
  eng::Vec2 size;
};
constexpr std::array<CreatureArt, 5> kArt{{{"art/creatures/bass.svg", {1.6f, 0.7f}},
                                           {"art/creatures/little_fish1.svg", {0.7f, 0.4f}},
                                           {"art/creatures/little_fish2.svg", {0.8f, 0.5f}},
                                           {"art/creatures/tuna.svg", {1.8f, 0.7f}},
                                           {"art/creatures/octopus.svg", {1.5f, 1.5f}}}};

struct Placed {
  eng::Vec2 local;  // from the camera, world units
  float angle;
  bool flipX;
  int art;
};

std::vector<Placed> Crowd(float halfWidth, float halfHeight) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> x(-halfWidth, halfWidth), y(-halfHeight, halfHeight), angle(-30, 30);
  std::vector<Placed> crowd;
  for (int i = 0; i < kCreatures; ++i)
    crowd.push_back({{x(random), y(random)}, angle(random), i % 2 == 0, i % static_cast<int>(kArt.size())});
  return crowd;
}

bool HaveDisplay(benchmark::State& state) {
  if (SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY")) return true;
  state.SkipWithError("no display: run under Xvfb (./run bench does)");
  return false;
}

eng::WindowOptions Window() {
  eng::WindowOptions w;
  w.width = kWidth;
  w.height = kHeight;
  w.resizable = false;
  w.vsync = false;
  return w;
}

struct WindowDive {
  std::filesystem::path store = std::filesystem::temp_directory_path() / "sheep-bench-window-dive.db";
  std::unique_ptr<eng::Engine> engine;
  WindowDive() {
    eng::Settings::Open(store);
    engine = std::make_unique<eng::Engine>();
    auto device = eng::RenderDevice::OpenWindow(Window());
    eng::SizeI size = device->OutputSize();
    eng::Screen::SetSize(size.width, size.height);
    eng::RenderSystem::Get().SetDevice(std::move(device));
    engine->LoadSceneNow("SampleScene");
    eng::Joystick::SetScriptedInput(eng::Vec2{1, 0});
    engine->RunFrames(60, 1.0 / 60);
  }
  ~WindowDive() {
    eng::Joystick::SetScriptedInput(std::nullopt);
    engine.reset();
    eng::Settings::Close();
    std::filesystem::remove(store);
  }
};

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The CPU time of the benchmark's own thread per frame (the game's and SDL's work,
// llvmpipe's binning included), beside the process's CPU time that the benchmarks
// report (llvmpipe's rasterising threads too).
class MainThreadCpu {
 public:
  explicit MainThreadCpu(benchmark::State& state) : state_(state), start_(ThreadCpuSeconds()) {}
  ~MainThreadCpu() {
    state_.counters["mainThreadCpuMs"] =
        benchmark::Counter((ThreadCpuSeconds() - start_) * 1e3, benchmark::Counter::kAvgIterations);
  }
  MainThreadCpu(const MainThreadCpu&) = delete;
  MainThreadCpu& operator=(const MainThreadCpu&) = delete;

 private:
  benchmark::State& state_;
  double start_;
};

void FrameCounters(benchmark::State& state, const eng::RenderDevice::FrameStats& stats) {
  state.counters["draws"] = static_cast<double>(stats.drawCalls);
  state.counters["textureChanges"] = static_cast<double>(stats.textureChanges);
  state.counters["filledMpx"] = stats.pixels * 1e-6;
}

// Keeps the crowd the size it has on screen at the start while the camera zooms out
// with the submarine's speed, so that every frame measured fills the pixels of the
// frame the raw baselines replay (zoomed out, the crowd would shrink to a third).
class HoldOnScreen : public eng::Component {
 public:
  void LateUpdate() override {
    float now = eng::Camera::main()->View().pixelsPerUnit;
    if (start_ == 0) start_ = now;
    transform()->SetLocalScale({start_ / now, start_ / now});
  }

 private:
  float start_ = 0;
};

// The dive with the crowd riding along with the camera, so that it stays in view.
struct CrowdedDive : WindowDive {
  CrowdedDive() {
    eng::Camera* camera = eng::Camera::main();
    eng::Vec2 half = camera->View().HalfExtent();
    eng::GameObject* crowd = engine->scene().CreateObject("crowd");
    crowd->transform()->SetParent(camera->transform(), false);
    crowd->AddComponent<HoldOnScreen>();
    for (const Placed& p : Crowd(half.x, half.y)) {
      eng::GameObject* o = engine->scene().CreateObject("crowd fish");
      o->transform()->SetParent(crowd->transform(), false);
      o->transform()->SetLocalPosition({p.local.x, p.local.y, 10});
      o->transform()->SetLocalAngle(p.angle);
      auto* sr = o->AddComponent<eng::SpriteRenderer>();
      sr->sprite = eng::Sprite::Load(kArt[p.art].path);
      sr->size = kArt[p.art].size;
      sr->flipX = p.flipX;
      sr->sortingOrder = 10;
    }
    engine->RunFrames(10, 1.0 / 60);
  }
  eng::RenderDevice& device() { return *eng::RenderSystem::Get().device(); }
};

// The engine's whole frame: update, physics, drawing, present. Argument 0 draws every
// sprite from a texture of its own instead of the atlas. The CPU time of the window
// benchmarks is the whole process's, so it holds llvmpipe's rasterising threads too.
void BM_WindowDiveFrameWith500Creatures(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  CrowdedDive dive;
  dive.device().Textures().SetAtlasEnabled(state.range(0) != 0);
  dive.engine->RunFrames(2, 1.0 / 60);
  {
    MainThreadCpu cpu(state);
    for (auto _ : state) dive.engine->Frame(1.0 / 60);
  }
  FrameCounters(state, dive.device().LastFrameStats());
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(dive.device().Renderer(), &info) == 0) state.SetLabel(info.name);
}
BENCHMARK(BM_WindowDiveFrameWith500Creatures)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Raw SDL drawing every draw of that frame (the crowd, the scene, the HUD) at the same
// places and sizes from one texture, in the same window: what the frame costs SDL alone.
// Argument 1 samples each draw as the game's texture does (bilinear for the art, which
// costs llvmpipe more per pixel than nearest), from one texture per filter; argument 0
// samples every draw nearest, SDL's default.
void BM_WindowRawSdlSameDraws(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  CrowdedDive dive;
  std::vector<eng::RenderDevice::RecordedDraw> draws;
  dive.device().RecordDraws(&draws);
  dive.engine->Frame(1.0 / 60);
  dive.device().RecordDraws(nullptr);
  state.counters["filledMpx"] = dive.device().LastFrameStats().pixels * 1e-6;

  SDL_Renderer* renderer = dive.device().Renderer();
  constexpr int kSide = 1024;
  std::vector<Uint32> pixels(kSide * kSide, 0xC0FFFFFFu);
  std::array<SDL_Texture*, 2> textures{};  // nearest, linear
  for (std::size_t i = 0; i < textures.size(); ++i) {
    textures[i] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    SDL_UpdateTexture(textures[i], nullptr, pixels.data(), kSide * 4);
    SDL_SetTextureBlendMode(textures[i], SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(textures[i], i == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  for (auto& d : draws) {
    if (!d.texture) continue;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (state.range(0) != 0) SDL_GetTextureScaleMode(d.texture, &mode);
    d.texture = textures[mode == SDL_ScaleModeNearest ? 0 : 1];
    d.src.x = std::min(d.src.x, kSide - 1);
    d.src.y = std::min(d.src.y, kSide - 1);
    d.src.w = std::min(d.src.w, kSide - d.src.x);
    d.src.h = std::min(d.src.h, kSide - d.src.y);
  }
  MainThreadCpu cpu(state);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 10, 65, 167, 255);
    SDL_RenderClear(renderer);
    for (const auto& d : draws) {
      if (!d.vertices.empty()) {
        SDL_RenderGeometry(renderer, d.texture, d.vertices.data(),
                           static_cast<int>(d.vertices.size()), nullptr, 0);
      } else if (d.texture) {
        SDL_RenderCopyExF(renderer, d.texture, &d.src, &d.dst, d.angle, &d.center, d.flip);
      } else {
        SDL_SetRenderDrawColor(renderer, d.color.r, d.color.g, d.color.b, d.color.a);
        SDL_RenderFillRectF(renderer, &d.dst);
      }
    }
    SDL_RenderPresent(renderer);
  }
  state.counters["draws"] = static_cast<double>(draws.size());
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
}
BENCHMARK(BM_WindowRawSdlSameDraws)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Raw SDL in a window of the same size and renderer: clear, the 500 sprites of the
// crowd at the same places and sizes from one texture, present.
void BM_WindowRawSdl500Sprites(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  auto device = eng::RenderDevice::OpenWindow(Window());
  SDL_Renderer* renderer = device->Renderer();
  // The view of the dive's camera: 720 px over 2 × its orthographic size.
  float pixelsPerUnit = 0;
  {
    WindowDive dive;
    pixelsPerUnit = eng::Camera::main()->View().pixelsPerUnit;
  }
  float halfW = kWidth * 0.5f / pixelsPerUnit, halfH = kHeight * 0.5f / pixelsPerUnit;
  std::ifstream in(eng::AssetPath(kArt[0].path), std::ios::binary);
  std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, static_cast<int>(kArt[0].size.x * pixelsPerUnit), 0);
  SDL_RWclose(rw);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

  struct Quad {
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
  };
  std::vector<Quad> quads;
  for (const Placed& p : Crowd(halfW, halfH)) {
    eng::Vec2 size = kArt[p.art].size * pixelsPerUnit;
    float cx = kWidth * 0.5f + p.local.x * pixelsPerUnit, cy = kHeight * 0.5f - p.local.y * pixelsPerUnit;
    quads.push_back({{cx - size.x * 0.5f, cy - size.y * 0.5f, size.x, size.y}, -p.angle,
                     p.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE});
  }
  MainThreadCpu cpu(state);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 10, 65, 167, 255);
    SDL_RenderClear(renderer);
    for (const Quad& q : quads) SDL_RenderCopyExF(renderer, texture, nullptr, &q.dst, q.angle, nullptr, q.flip);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
}
BENCHMARK(BM_WindowRawSdl500Sprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
