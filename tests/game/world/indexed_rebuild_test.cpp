#include <gtest/gtest.h>

#include <random>

#include "engine/data/type_registry.h"
#include "world/world_fixture.h"

namespace {

// The table's index and its watched cells must change nothing: the same random sea
// walked by the same random path gives, after every frame, the same cells, the same
// created objects in the same order, with the indexed and the plain linear search.
class IndexedRebuild : public WorldTest {
 protected:
  std::vector<scene_json::Json> RandomTable(std::mt19937& rng) {
    std::uniform_int_distribution<int> cellIndex(-12, 12), count(0, 3), coin(0, 3);
    std::vector<scene_json::Json> cells;
    for (int i = 0; i < 150; ++i) {
      const eng::Vec2 centre{cellIndex(rng) * 10 + 5.0f, cellIndex(rng) * 10 - 5.0f};
      std::vector<scene_json::Json> objects;
      for (int o = count(rng); o > 0; --o) {
        const eng::Vec2 at{centre.x + o - 2.0f, centre.y + 1.0f};
        const scene_json::Json extra = coin(rng) == 0 ? scene_json::Json{{"Regenerateble", true}}
                                                      : scene_json::Json{{"MaxRegenerate", count(rng)}};
        objects.push_back(Obj(coin(rng) == 0 ? kBare : kThing, at, extra));
      }
      cells.push_back(Cell(centre, objects, coin(rng) == 0 ? R"({"HaveStoryObject": true})"_json : scene_json::Json::object()));
    }
    return cells;
  }

  // Walks the sea for FRAMES frames; after each, the table's state and the live objects.
  std::vector<eng::Json> Walk(bool linear, int frames) {
    std::mt19937 rng(7);
    LoadSea(RandomTable(rng), {0, 0});
    generator->linearScan = linear;
    std::uniform_real_distribution<float> stride(-14, 14);
    std::uniform_int_distribution<int> pick(0, 99);
    eng::Vec2 at{0, 0};
    std::vector<eng::Json> states;
    for (int f = 0; f < frames; ++f) {
      at = {std::clamp(at.x + stride(rng), -130.0f, 130.0f), std::clamp(at.y + stride(rng), -130.0f, 130.0f)};
      if (pick(rng) < 10) {
        auto& cell = Table().gameCell[pick(rng) % Table().gameCell.size()];
        cell.CanShowStoryObject = !cell.CanShowStoryObject;
      }
      if (pick(rng) < 30) {  // a kill somewhere
        auto links = scene().FindObjectsOfType<game::MonstrCellManager>();
        if (!links.empty()) links[pick(rng) % links.size()]->destroy();
      }
      MoveSub(at);
      eng::Json objects = eng::Json::array();
      for (const eng::GameObject* o : scene().AllObjects())
        if (o->name == "Thing" || o->name == "Bare") {
          // What the generator decided; where the copies drifted since is physics.
          eng::Json made = {{"name", o->name}};
          if (const auto* link = o->GetComponent<game::MonstrCellManager>())
            made["link"] = eng::TypeRegistry::WriteFields(*eng::TypeRegistry::Of<game::MonstrCellManager>(), link);
          objects.push_back(made);
        }
      states.push_back({{"table", eng::TypeRegistry::WriteFields(*eng::TypeRegistry::Of<game::GameCell>(), &Table())},
                        {"objects", objects}});
    }
    return states;
  }
};

TEST_F(IndexedRebuild, GivesWhatTheLinearScanGivesAfterEveryFrame) {
  const int frames = 300;
  const std::vector<eng::Json> indexed = Walk(false, frames);
  const std::vector<eng::Json> linear = Walk(true, frames);
  ASSERT_EQ(indexed.size(), linear.size());
  size_t created = 0;
  for (int f = 0; f < frames; ++f) {
    ASSERT_EQ(indexed[f], linear[f]) << "frame " << f;
    created = std::max(created, indexed[f]["objects"].size());
  }
  EXPECT_GT(created, 10u) << "the walk went through populated water";
}

}  // namespace
