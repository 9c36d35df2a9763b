// One rebuild of the probe area as the submarine crosses into the next cell, with cell
// tables of 1,000, 10,000 and 100,000 cells: through the table's index, and by the
// plain linear scans the index replaces. The waters around the submarine are the same
// in every table; only the rest of the sea grows.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/events/event_bus.h"
#include "game/world/cell_grid.h"
#include "game/world/game_cell.h"
#include "game/world/generator.h"

namespace {

constexpr float kStep = 10;
constexpr int kNear = 12;  // the submarine swims over a kNear x kNear block of cells

struct World {
  std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
  game::GameCell table;
  game::Generator* generator = nullptr;
  int move = 0;

  World(int cells, bool linear) {
    eng::AudioDevice::UseSilent();
    eng::EventBus::Subscribe("MoveProbeArea", [](eng::GameEvent&) {});
    auto add = [&](int ix, int iy) {
      const eng::Vec2 centre{kStep * ix + kStep / 2, -(kStep * iy + kStep / 2)};
      game::CellGameArea cell({centre.x, centre.y, 0}, kStep);
      cell.Coordinate = centre;
      cell.monster.emplace_back();
      cell.monster.back().MaxRegenerate = 0;  // probed and looked at, never copied
      table.gameCell.push_back(std::move(cell));
    };
    for (int ix = 0; ix < kNear; ++ix)
      for (int iy = 0; iy < kNear; ++iy) add(ix, iy);
    for (int i = kNear * kNear; i < cells; ++i) add(kNear + 5 + i % 400, i / 400);
    table.Reindex();
    generator = engine->scene().CreateObject("World")->AddComponent<game::Generator>();
    generator->StepGrid = kStep;
    generator->W_GameCell.asset = &table;
    generator->linearScan = linear;
  }

  void Rebuild() {
    const int at = move++ % ((kNear - 4) * (kNear - 4));
    const float x = kStep * (2 + at % (kNear - 4)) + kStep / 2, y = -(kStep * (2 + at / (kNear - 4)) + kStep / 2);
    generator->Circle2D({x, y, 0}, 2, kStep);
    if (move % 1024 == 0) generator->ActiveCell.clear();  // it only grows; the editor view reads it
  }
};

void Rebuild(benchmark::State& state, bool linear) {
  World world(static_cast<int>(state.range(0)), linear);
  for (auto _ : state) world.Rebuild();
  state.counters["cells"] = static_cast<double>(world.table.gameCell.size());
}

void BM_RebuildIndexed(benchmark::State& state) { Rebuild(state, false); }
void BM_RebuildLinear(benchmark::State& state) { Rebuild(state, true); }

BENCHMARK(BM_RebuildIndexed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildLinear)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
