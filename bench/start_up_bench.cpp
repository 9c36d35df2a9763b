// Process start to the first frame in a window: the game opening the dive, beside
// raw SDL drawing one sprite (bench/raw/first_frame.cpp). Both are timed from the
// spawn to the moment their "First frame drawn" line reaches the standard error.
// Needs a display (./run bench gives it Xvfb).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/asset_path.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Scratch {
  fs::path path;
  Scratch() {
    std::string tmpl = (fs::temp_directory_path() / "sheep-bench-start-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Seconds from the spawn of ARGS to the line of its first frame; negative when it
// failed or never drew.
double TimeRun(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  double seconds = -1;
  std::string text;
  char buffer[4096];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
    if (seconds < 0 && text.find("First frame drawn") != std::string::npos)
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return seconds;
}

bool HaveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no display: run under Xvfb (./run bench does)");
  return false;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, const fs::path& emptyBefore = {}) {
  for (auto _ : state) {
    if (!emptyBefore.empty()) fs::remove_all(emptyBefore);
    double seconds = TimeRun(args);
    if (seconds < 0) {
      state.SkipWithError(("the run failed: " + args[0]).c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
}

// Argument 1: with the sprites the last start left in the cache; 0: with the game's
// sprite cache empty. Both after one start, as the raw run is: the GL driver keeps a
// cache of compiled shaders in the same folder, which only the first start after an
// install finds empty.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  Scratch scratch;
  fs::path cache = scratch.path / "cache";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  std::vector<std::string> args{std::string(SHEEP_BINARY_DIR) + "/sheep", "--scene", "SampleScene", "--frames", "1",
                                "--store", (scratch.path / "s.db").string(), "--log",
                                (scratch.path / "log.txt").string()};
  bool warm = state.range(0) != 0;
  if (TimeRun(args) < 0) {
    state.SkipWithError("the game did not start");
    return;
  }
  Measure(state, args, warm ? fs::path() : cache / "SheepStudio");
  unsetenv("XDG_CACHE_HOME");
}
BENCHMARK(BM_StartUpToFirstFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

void BM_RawSdlStartUpToFirstFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  Measure(state,
          {std::string(SHEEP_BINARY_DIR) + "/sheep_raw_first_frame", eng::AssetPath("art/world/sky.svg").string()});
}
BENCHMARK(BM_RawSdlStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

}  // namespace
