#include "app/application.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <time.h>
#include <unistd.h>

#include "app/asset_folder.h"
#include "app/fullscreen_keys.h"
#include "app/script_runner.h"
#include "app/session_host.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/asset_path.h"
#include "engine/data/asset_watcher.h"
#include "engine/data/data_error.h"
#include "engine/data/project_files.h"
#include "engine/hud/screen.h"
#include "engine/input/input_devices.h"
#include "engine/render/raster_disk_cache.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_video.h"
#include "engine/render/window_settings.h"
#include "engine/store/settings.h"
#include "game/core/manager_game.h"
#include "game/core/stored_keys.h"
#include "game/core/scene_names.h"

namespace app {
namespace {

// A frame that took longer (a breakpoint, a stall) counts as this long.
constexpr double kLongestFrame = 0.25;
// Window frames slower than this are logged: a player sees them as a hitch.
constexpr double kSlowFrameMs = 50;

struct RunState {
  std::optional<ScriptRunner> script;
  bool failed = false;
  bool quit = false;
};

// Runs the script steps due at RUNTIME; false ends the run.
bool StepScript(RunState& run, double runTime) {
  if (!run.script) return true;
  if (!run.script->RunDue(runTime)) {
    run.failed = true;
    return false;
  }
  if (run.script->QuitRequested()) run.quit = true;
  return !run.quit;
}

bool Done(const AppOptions& o, const RunState& run, int frame) {
  if (run.quit || run.failed || eng::Engine::Get().QuitRequested()) return true;
  if (o.frames >= 0) return frame >= o.frames;
  // A headless run with a script but no frame count ends after the last step.
  return o.headless && run.script && run.script->Finished();
}

int Finish(const AppOptions& o, RunState& run, SessionHost& host) {
  if (!o.screenshot.empty() && !host.Screenshot(o.screenshot)) run.failed = true;
  if (!o.dump.empty() && !host.Dump(o.dump)) run.failed = true;
  return run.failed ? 1 : 0;
}

int RunHeadless(const AppOptions& o, RunState& run, SessionHost& host) {
  eng::Engine& engine = eng::Engine::Get();
  const double frameTime = 1.0 / o.fps;
  for (int frame = 0; !Done(o, run, frame); ++frame) {
    if (!StepScript(run, frame * frameTime)) break;
    engine.Frame(frameTime);
  }
  return Finish(o, run, host);
}

// Live reload is the designers' tool: it serves a window run on an assets folder
// they can write (a checkout), never the installed game's, where F5 would only hand
// the player a fresh dive. Write access alone does not tell the two apart: root, or
// a package unpacked by hand, can write the installed folder.
bool LiveReloadAllowed() {
  if (IsInstalledAssets(eng::AssetRoot())) {
    eng::Log::Info("live reload is off: " + eng::AssetRoot().string() + " is the installed game's folder");
    return false;
  }
  return access(eng::AssetRoot().c_str(), W_OK) == 0;
}

// F5, from the keyboard or a script, and changes saved under the assets folder ask
// the engine to read the scene and its data again at the end of the frame.
class LiveReloadKeys {
 public:
  explicit LiveReloadKeys(bool watch) {
    if (!LiveReloadAllowed()) return;
    enabled_ = true;
    if (watch) watcher_.emplace(eng::AssetRoot());
    std::string how = "live reload: F5 reads the scene and its data again";
    if (watcher_ && watcher_->Watching()) how += ", and so does a change saved under " + eng::AssetRoot().string();
    eng::Log::Info(how);
  }
  void BeforeFrame(eng::Engine& engine) {
    if (!enabled_) return;
    const std::uint32_t f5 = F5Presses();
    if (f5 != f5Seen_) engine.Reload();
    f5Seen_ = f5;
    if (watcher_ && watcher_->Poll()) engine.Reload();
  }

 private:
  static std::uint32_t F5Presses() { return eng::InputDevices::Get().Presses(eng::InputControl::Key(SDL_SCANCODE_F5)); }

  bool enabled_ = false;
  std::uint32_t f5Seen_ = F5Presses();
  std::optional<eng::AssetWatcher> watcher_;
};

// Processor time the process has used, in milliseconds: the main thread's, and the
// renderer's and workers' threads' that a frame may wait for.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void FollowOutputSize(eng::RenderDevice& device) {
  eng::SizeI size = device.OutputSize();
  eng::Screen::SetSize(size.width, size.height);
}

// FIRSTFRAMEDRAWN runs once the first frame is shown.
int RunWindow(const AppOptions& o, RunState& run, SessionHost& host, std::chrono::steady_clock::time_point started,
              const std::function<void()>& firstFrameDrawn) {
  eng::Engine& engine = eng::Engine::Get();
  eng::RenderSystem& render = eng::RenderSystem::Get();
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  double runTime = 0;
  bool minimised = false;
  LiveReloadKeys reload(o.watch);
  for (int frame = 0; !Done(o, run, frame);) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) run.quit = true;
      if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) minimised = false;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowOutputSize(*render.device());
      }
      if (TakeFullscreenKey(e, [&] {
            eng::WindowSettings::SetFullscreen(!render.device()->Fullscreen());
            FollowOutputSize(*render.device());
          }))
        continue;
      eng::WindowSettings::HandleEvent(e, *render.device());
      render.device()->HandleEvent(e);
      eng::InputDevices::Get().HandleEvent(e);
      host.HandleEvent(e);
    }
    if (run.quit) break;
    if (minimised) {
      // No frames while minimised: wait for the window to come back.
      SDL_WaitEventTimeout(nullptr, 100);
      last = Clock::now();
      continue;
    }
    Clock::time_point now = Clock::now();
    double dt = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
    last = now;
    runTime += dt;
    // A mode change without a window manager may resize the drawable with no event
    // to say so: read its size every frame.
    if (render.device()->OutputSize() != eng::SizeI{eng::Screen::width(), eng::Screen::height()})
      FollowOutputSize(*render.device());
    if (!StepScript(run, runTime)) break;
    reload.BeforeFrame(engine);
    Clock::time_point frameStart = Clock::now();
    const double cpuStart = ProcessCpuMs();
    engine.Frame(dt);
    Clock::time_point frameEnd = Clock::now();
    if (frame++ == 0) {
      auto ms = std::chrono::duration<double, std::milli>(frameEnd - started).count();
      eng::Log::Info("First frame drawn, " + std::to_string(static_cast<int>(ms)) + " ms after the start");
      firstFrameDrawn();
    } else if (double ms = std::chrono::duration<double, std::milli>(frameEnd - frameStart).count();
               ms > kSlowFrameMs) {
      // The processor time tells a frame of heavy work from one the machine took away.
      eng::Log::Warning("Frame " + std::to_string(frame) + " took " + std::to_string(static_cast<int>(ms)) + " ms (" +
                        std::to_string(static_cast<int>(ProcessCpuMs() - cpuStart)) + " ms of processor time)");
    }
  }
  eng::WindowSettings::Remember(*render.device());
  return Finish(o, run, host);
}

}  // namespace

int RunApplication(const AppOptions& o) {
  const auto started = std::chrono::steady_clock::now();
  eng::SetAssetRoot(FindAssets(o.assets));
  // The log file first, so that a store found unreadable is reported in it too.
  const std::filesystem::path store = o.store.empty() ? eng::Settings::DefaultPath() : std::filesystem::path(o.store);
  eng::Log::SetFile(o.logFile.empty() ? store.parent_path() / "sheep.log" : std::filesystem::path(o.logFile));
  eng::Settings::Open(store);
  game::ManagerGame::LoadSoundGame();
  // Headless runs repeat themselves unless told otherwise; a window plays a new sea each time.
  const uint64_t seed = o.seed ? *o.seed : o.headless ? eng::Random::kDefaultSeed : eng::Random::SystemSeed();
  eng::Random::Seed(seed);
  eng::Log::Info("random seed " + std::to_string(seed));

  RunState run;
  std::optional<Script> script;
  if (!o.script.empty()) {
    try {
      script = LoadScript(o.script);
    } catch (const eng::DataError& e) {
      std::fprintf(stderr, "sheep: %s\n", e.what());
      return 1;
    }
  }

  // The project's settings files, before anything opens: a bad one is a data error.
  try {
    eng::ProjectFiles::LoadAll();
  } catch (const eng::DataError& e) {
    std::fprintf(stderr, "sheep: %s\n", e.what());
    return 1;
  }

  std::optional<eng::SdlVideo> video;
  int code = 0;
  {
    eng::Engine engine;
    eng::RenderSystem& render = eng::RenderSystem::Get();
    render.SetHeadlessScreenSize({o.width, o.height});
    render.SetDrawOnDemand(o.headless);
    SessionHost host;
    if (script) run.script.emplace(std::move(*script), host);

    const std::string first = o.scene.empty() ? game::Scenes::First : o.scene;
    std::optional<std::string> sceneError;
    auto loadFirst = [&] {
      try {
        engine.LoadSceneNow(first);
      } catch (const eng::DataError& e) {
        sceneError = e.what();
      }
    };
    std::unique_ptr<eng::RenderDevice> device;
    // Sprites rasterised once are kept in the user's cache for the next start.
    std::shared_ptr<eng::RasterDiskCache> disk;
    bool opened = true;
    try {
      if (o.headless) {
        eng::AudioDevice::UseSilent();
        // Pictures only when someone will look at them.
        if (!o.screenshot.empty() || script) device = eng::RenderDevice::OpenOffscreen(o.width, o.height);
      } else {
        video.emplace(eng::SdlVideo::Mode::Display);
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
          eng::Log::Warning(std::string("gamepads are not available: ") + SDL_GetError());
        // Sound before the scene: its sources start playing as they are built.
        eng::AudioDevice::OpenReal();
        eng::WindowOptions w;
        w.width = o.width;
        w.height = o.height;
        w.fullscreen = o.fullscreen;
        eng::WindowSettings::ApplyStored(w, o.sizeGiven);
        // The first scene is built while the renderer is made; until the device is
        // handed over, nothing else of the game runs.
        if (std::filesystem::path cache = eng::RasterDiskCache::UserFolder(); !cache.empty())
          disk = std::make_shared<eng::RasterDiskCache>(cache);
        device = eng::RenderDevice::OpenWindow(w, [&](eng::SizeI pixels) {
          eng::Screen::SetSize(pixels.width, pixels.height);
          loadFirst();
          if (disk && !sceneError) disk->ReadAhead(first);
        });
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr,
                   "sheep: no screen could be opened: %s\n"
                   "sheep: to run without a window, use --headless (with --screenshot FILE to see a frame)\n",
                   e.what());
      opened = false;
      code = 1;
    }
    if (device && disk) device->Textures().SetDiskCache(disk);
    // A window's frames never wait for the rasteriser: new images show once made.
    if (device && !o.headless) device->Textures().SetNewImagesInBackground(true);
    render.SetDevice(std::move(device));
    if (opened && o.headless) loadFirst();
    if (opened && sceneError) {
      std::fprintf(stderr, "sheep: %s\n", sceneError->c_str());
      code = 1;
    } else if (opened) {
      try {
        // The next start of this scene reads ahead what its first frame wanted.
        auto remember = [&] {
          if (disk) disk->RememberFirstFrame(first, render.device()->Textures().PreparedRasters());
        };
        code = o.headless ? RunHeadless(o, run, host) : RunWindow(o, run, host, started, remember);
      } catch (const eng::DataError& e) {
        std::fprintf(stderr, "sheep: %s\n", e.what());
        code = 1;
      }
    }
  }
  eng::InputDevices::Get().CloseGamepads();
  eng::AudioDevice::Shutdown();
  eng::Log::SetFile({});
  return code;
}

}  // namespace app
