/*
 * Times three engine costs with little game work in the way: calling empty per-frame hooks,
 * resuming waiting coroutines, and instantiating then destroying a small object tree. Each
 * benchmark builds its own engine and does its setup before the timed loop. The tree comes from a
 * JSON template written to a temporary asset folder, which names its component by registered type.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "engine/core/engine.h"
#include "engine/data/asset_path.h"
#include "engine/data/instantiate.h"
#include "engine/data/template_library.h"
#include "engine/data/type_registry.h"

using namespace eng;

namespace {

class EmptyHooks : public Component {
 public:
  void Update() override {}
  void FixedUpdate() override {}
  void LateUpdate() override {}
};
SHEEP_COMPONENT(EmptyHooks, nullptr);

class Waiter : public Component {
 public:
  int resumed = 0;
  // Never finishes: each resume adds one to the count and suspends again at the next pass, so a
  // waiter is always ready for another frame.
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      ++resumed;
    }
  }
};
SHEEP_COMPONENT(Waiter, nullptr);

void Frame(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < state.range(0); ++i) engine.scene().CreateObject("o")->AddComponent<EmptyHooks>();
  // An untimed frame, so that first-frame work for the new objects stays out of the measurement.
  engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(0.02);  // one fixed step per frame, as on a phone at 50 Hz
  // Counts objects, not frames: with 10000 objects, 3 frames make 30000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Frame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void ResumeRoutines(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < state.range(0); ++i) {
    Waiter* w = engine.scene().CreateObject("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Loop());
  }
  engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(0);  // the frame is otherwise empty: this is the resume cost
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ResumeRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void InstantiateAndDestroy(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "sheep-bench-assets";
  std::filesystem::create_directories(dir / "templates");
  {
    // A root with nine children, each with one component.
    std::ofstream t(dir / "templates/ten.json");
    t << R"({"name": "Ten", "components": [{"type": "EmptyHooks"}], "children": [)";
    // The comma goes before every child but the first, giving nine children and eight commas, as
    // JSON allows no trailing one.
    for (int i = 0; i < 9; ++i) t << (i ? "," : "") << R"({"name": "c", "components": [{"type": "EmptyHooks"}]})";
    t << "]}";
  }
  std::filesystem::path saved = AssetRoot();
  SetAssetRoot(dir);
  {
    // The inner scope destroys the engine before the templates are unloaded and the asset root is
    // put back.
    Engine engine;
    GameObject* prototype = TemplateLibrary::Load("templates/ten.json");
    for (auto _ : state) {
      GameObject* o = Instantiate(*prototype, {0, 0, 0}, 0);
      Destroy(o);
      engine.Frame(0);
    }
  }
  TemplateLibrary::UnloadAll();
  SetAssetRoot(saved);
  std::filesystem::remove_all(dir);
}
BENCHMARK(InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
