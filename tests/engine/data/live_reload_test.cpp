/*
 * Changes asset files under a running engine and checks what a reload makes of them. The fixture
 * writes a scene whose shop refers to two stocks, which both refer to one crate template, so a
 * change in one file can be followed through the others. A reload either replaces the scene and
 * the caches together or leaves both untouched. It runs at once through ReloadNow, or at the end
 * of the frame through Reload, and lastReload tells how it went. The tests also cover the error
 * panel and events that lose their definition.
 */
#include "engine/data/live_reload.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/data_asset.h"
#include "engine/data/instantiate.h"
#include "engine/data/template_library.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "engine/hud/event_system.h"
#include "engine/hud/reload_panel.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// A stock of things: COUNT is data, SOLD is changed by the run only.
class Stock : public DataAsset {
 public:
  int count = 0;
  int sold = 0;
  TemplateRef item;
};
SHEEP_DATA_ASSET(Stock, [](TypeBuilder<Stock>& t) {
  t.Field("count", &Stock::count);
  // As a run-time field, SOLD is not carried over a reload, while COUNT is. The tests use it to
  // tell a kept asset object from one that was made again.
  t.RuntimeField("sold", &Stock::sold);
  t.Field("item", &Stock::item);
});

// Two references to different files, so that one stock can change on disk while the other stays as
// it was.
class Shop : public Component {
 public:
  int shelves = 0;
  AssetRef<Stock> stock;
  AssetRef<Stock> other;
};
SHEEP_COMPONENT(Shop, [](TypeBuilder<Shop>& t) {
  t.Field("shelves", &Shop::shelves);
  t.Field("stock", &Shop::stock);
  t.Field("other", &Shop::other);
});

class Goods : public Component {
 public:
  int weight = 0;
};
SHEEP_COMPONENT(Goods, [](TypeBuilder<Goods>& t) { t.Field("weight", &Goods::weight); });

// Rings while its event arrives; subscribes when made and unsubscribes when it goes.
class Bell : public Component {
 public:
  int rung = 0;
  void Ring(GameEvent&) { ++rung; }
  void Awake() override { EventBus::Subscribe("OnOpen", this, &Bell::Ring); }
  // Runs when the old scene goes, which in a reload may be after the event has lost its
  // definition.
  void OnDestroy() override { EventBus::Unsubscribe("OnOpen", this, &Bell::Ring); }
};
SHEEP_COMPONENT(Bell, [](TypeBuilder<Bell>&) {});

std::string ShopScene(int shelves) {
  return R"({"objects": [{"name": "Shop", "components": [{"type": "Shop", "shelves": )" + std::to_string(shelves) +
         R"(, "stock": "data/stock.json", "other": "data/other.json"}]}]})";
}
// Every stock made here names the same crate, so a changed crate template concerns all of them,
// even those whose own file is unchanged.
std::string StockAsset(int count) {
  return R"({"type": "Stock", "count": )" + std::to_string(count) + R"(, "item": "templates/crate.json"})";
}
std::string Crate(int weight) {
  return R"({"name": "Crate", "components": [{"type": "Goods", "weight": )" + std::to_string(weight) + "}]}";
}

class LiveReloads : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WriteAsset("scenes/Shop.json", ShopScene(3));
    WriteAsset("data/stock.json", StockAsset(10));
    WriteAsset("data/other.json", StockAsset(20));
    WriteAsset("data/unused.json", StockAsset(1));
    WriteAsset("templates/crate.json", Crate(5));
    // The files must exist by now, as loading the scene reads the stocks it names, and those lead
    // on to the crate.
    engine().LoadSceneNow("Shop");
    // No scene names this asset. Loading it by hand puts it into the cache, so that the tests can
    // see what a reload does with such an asset.
    Assets::Load<Stock>("data/unused.json");
  }
  // Looks the shop up anew on each call, because a good reload replaces the scene's objects and a
  // kept pointer would belong to the old scene.
  Shop* shop() {
    GameObject* o = scene().Find("Shop");
    return o ? o->GetComponent<Shop>() : nullptr;
  }
  static int CrateWeight() { return TemplateLibrary::Load("templates/crate.json")->GetComponent<Goods>()->weight; }
};

TEST_F(LiveReloads, ChangedFilesAreReadAgainAndTheSceneStartsAfreshWithTimeFlowing) {
  WriteAsset("scenes/Shop.json", ShopScene(4));
  WriteAsset("data/stock.json", StockAsset(11));
  WriteAsset("templates/crate.json", Crate(6));
  Time::timeScale = 0;
  // Only compared after the reload, never read through, since its object goes with the old scene.
  GameObject* before = scene().Find("Shop");
  ASSERT_TRUE(engine().ReloadNow()) << engine().lastReload().error;
  ASSERT_NE(shop(), nullptr);
  EXPECT_NE(scene().Find("Shop"), before);
  EXPECT_EQ(shop()->shelves, 4);
  EXPECT_EQ(shop()->stock->count, 11);
  EXPECT_EQ(CrateWeight(), 6);
  // Goes through the stock's own reference rather than the library: a reference still leading to
  // the old template would give a weight of 5.
  EXPECT_EQ(Instantiate(shop()->stock->item, {})->GetComponent<Goods>()->weight, 6);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(engine().lastReload().failed);
  EXPECT_EQ(engine().lastReload().count, 1);
  EXPECT_FALSE(LiveReload::InProgress());
}

// An asset whose file did not change keeps what the run changed in it, and its
// references lead into the new generation (here a changed template).
TEST_F(LiveReloads, AnUnchangedAssetKeepsItsChangesInMemoryWithFreshReferences) {
  // The file says 20 and does not change, so a 99 after the reload can only come from memory.
  shop()->other->count = 99;
  shop()->other->sold = 4;
  WriteAsset("templates/crate.json", Crate(7));
  ASSERT_TRUE(engine().ReloadNow()) << engine().lastReload().error;
  EXPECT_EQ(shop()->other->count, 99);
  EXPECT_EQ(shop()->other->sold, 0) << "run-time fields start afresh, as on a load";
  // Compares addresses: the kept asset must point at the very template that the library now hands
  // out, not at an equal copy or the old one.
  EXPECT_EQ(shop()->other->item.prototype, TemplateLibrary::Load("templates/crate.json"));
  EXPECT_EQ(shop()->other->item.prototype->GetComponent<Goods>()->weight, 7);
  EXPECT_EQ(Assets::Load<Stock>("data/unused.json")->count, 1) << "assets the scene does not name are kept too";
}

// Whatever file is broken, nothing changes: the scene, its objects and every cache
// stay as they were, and the error names the file and is logged once.
TEST_F(LiveReloads, ABrokenFileLeavesTheSceneAndTheCachesAsTheyWere) {
  struct Case {
    const char* file;
    const char* text;
    const char* named;
  };
  // Covers a value of the wrong type, JSON that is cut short, a reference to a missing template,
  // an asset no scene names and an unknown component type. NAMED is text the error must contain;
  // for the missing template that is the template, not the stock file that refers to it.
  const Case cases[] = {
      {"scenes/Shop.json", R"({"objects": [{"name": "Shop", "components": [{"type": "Shop", "shelves": "many"}]}]})",
       "scenes/Shop.json: at /objects/0/components/0/shelves"},
      {"scenes/Shop.json", "{\"objects\": [", "scenes/Shop.json"},
      {"data/stock.json", R"({"type": "Stock", "count": 12, "item": "templates/none.json"})", "templates/none.json"},
      {"data/unused.json", R"({"type": "Stock", "count": true})", "data/unused.json: at /count"},
      {"templates/crate.json", R"({"name": "Crate", "components": [{"type": "Nothing"}]})", "templates/crate.json"},
  };
  const std::string goodScene = ShopScene(3), goodStock = StockAsset(10), goodUnused = StockAsset(1), goodCrate = Crate(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.text);
    // A mark that a reload would reset to 0. Finding 2 afterwards shows that the stock was not
    // made again.
    shop()->other->sold = 2;
    // These addresses are taken before the reload and compared after it, which tells the same
    // object from an equal new one.
    GameObject* object = scene().Find("Shop");
    Stock* stock = Assets::Load<Stock>("data/stock.json");
    GameObject* crate = TemplateLibrary::Load("templates/crate.json");
    WriteAsset(c.file, c.text);
    // Made anew in each round, after the broken file is written, so that the counts below belong
    // to this one reload.
    LogCapture log;
    EXPECT_FALSE(engine().ReloadNow());
    EXPECT_EQ(scene().Find("Shop"), object);
    EXPECT_EQ(shop()->shelves, 3);
    EXPECT_EQ(Assets::Load<Stock>("data/stock.json"), stock);
    EXPECT_EQ(shop()->other->sold, 2) << "the running assets are the same objects";
    EXPECT_EQ(TemplateLibrary::Load("templates/crate.json"), crate);
    EXPECT_EQ(CrateWeight(), 5);
    EXPECT_TRUE(engine().lastReload().failed);
    EXPECT_NE(engine().lastReload().error.find(c.named), std::string::npos) << engine().lastReload().error;
    // The two counts together say that there is a single error line and that it is the one naming
    // the culprit.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, c.named), 1);
    // The broken file is still on disk here: a failed reload may leave nothing pending that would
    // take effect in a later frame.
    Frames(2);
    EXPECT_EQ(shop()->shelves, 3);
    // Puts back all four files, whichever was broken, so that each case starts from a good set and
    // the reload after the loop succeeds.
    WriteAsset("scenes/Shop.json", goodScene);
    WriteAsset("data/stock.json", goodStock);
    WriteAsset("data/unused.json", goodUnused);
    WriteAsset("templates/crate.json", goodCrate);
  }
  ASSERT_TRUE(engine().ReloadNow()) << engine().lastReload().error;
  EXPECT_FALSE(engine().lastReload().failed);
  EXPECT_TRUE(engine().lastReload().error.empty());
}

TEST_F(LiveReloads, ARequestRunsAtTheEndOfTheFrameAndADeletedUnusedFileIsForgotten) {
  std::filesystem::remove(dir_.path() / "data/unused.json");
  WriteAsset("scenes/Shop.json", ShopScene(8));
  // This only asks for a reload. The shop keeps its 3 shelves until the frame has run, so code in
  // the middle of a frame does not lose its scene.
  engine().Reload();
  EXPECT_EQ(shop()->shelves, 3);
  Frames(1);
  EXPECT_EQ(shop()->shelves, 8);
  EXPECT_FALSE(engine().lastReload().failed) << engine().lastReload().error;
  // An asset left in the cache would still be returned. The throw shows that it was dropped and
  // looked for on disk.
  EXPECT_THROW(Assets::Load<Stock>("data/unused.json"), DataError);
}

TEST_F(LiveReloads, ProjectSettingsFilesAreReadAgainAndABrokenOneStopsTheReload) {
  WriteAsset("data/physics.json", R"({"layers": ["Default", "Sea"]})");
  ASSERT_TRUE(engine().ReloadNow()) << engine().lastReload().error;
  WriteAsset("data/physics.json", R"({"layers": 3})");
  LogCapture log;
  EXPECT_FALSE(engine().ReloadNow());
  EXPECT_EQ(log.Count(LogLevel::Error, "data/physics.json"), 1);
  EXPECT_EQ(shop()->shelves, 3);
}

// The panel tells why the last reload failed, and goes with the next good one, a tap,
// or its time.
TEST_F(LiveReloads, TheErrorPanelShowsAFailureUntilAGoodReloadATapOrItsTime) {
  ReloadPanel& panel = ReloadPanel::Get();
  EXPECT_FALSE(panel.Shown());
  const std::string good = ShopScene(3);
  // The file is broken just for the one frame in which the requested reload runs, and is good
  // again afterwards, so the next reload succeeds unless the test breaks it again.
  auto fail = [&] {
    WriteAsset("scenes/Shop.json", "{\"objects\": 3}");
    engine().Reload();
    Frames(1);
    WriteAsset("scenes/Shop.json", good);
  };

  fail();
  ASSERT_TRUE(panel.Shown());
  EXPECT_EQ(panel.Text(), engine().lastReload().error);
  EXPECT_NE(panel.Text().find("scenes/Shop.json: at /objects"), std::string::npos) << panel.Text();
  engine().Reload();
  Frames(1);
  EXPECT_FALSE(panel.Shown()) << "a good reload";
  EXPECT_TRUE(panel.Text().empty());

  fail();
  Time::timeScale = 0;
  // Counts 60 frames to a second and stops 10 frames short of the panel's time. The 20 frames that
  // follow go past it, which leaves a margin on both sides.
  Frames(static_cast<int>(ReloadPanel::kShowSeconds * 60) - 10);
  EXPECT_TRUE(panel.Shown()) << "real time counts, even with the time flow stopped";
  Frames(20);
  EXPECT_FALSE(panel.Shown()) << "its time";

  fail();
  EventSystem::Get().PointerDown(0, {5, 5});
  Frames(1);
  EventSystem::Get().PointerUp(0, {5, 5});
  EXPECT_FALSE(panel.Shown()) << "a tap";
}

// An event deleted from the definitions together with its subscribers: the old scene's
// subscribers let go without a word. A subscriber the new scene still has is refused by
// one line that names the event, and goes quietly too.
TEST_F(LiveReloads, AnEventDeletedFromTheDefinitionsReleasesItsSubscribersQuietly) {
  // OnOpen has to be declared before a Bell awakes, or its subscription is refused and there is
  // nothing to release.
  WriteAsset("data/events.json", R"({"events": [{"name": "OnOpen"}, {"name": "OnClose"}]})");
  EventBus::LoadDefinitions();
  WriteAsset("scenes/Shop.json", R"({"objects": [{"name": "Door", "components": [{"type": "Bell"}]}]})");
  ASSERT_TRUE(engine().ReloadNow()) << engine().lastReload().error;
  ASSERT_EQ(EventBus::SubscriberCount("OnOpen"), 1);

  struct Case {
    const char* scene;
    int refused;  // "cannot subscribe" lines of the new scene
  };
  // The first scene drops the Bell along with the event. The second keeps it, so its new Bell asks
  // for an event that is gone and is refused once.
  const Case cases[] = {
      {R"({"objects": [{"name": "Shop", "components": [{"type": "Shop", "shelves": 3}]}]})", 0},
      {R"({"objects": [{"name": "Door", "components": [{"type": "Bell"}]}]})", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Sets up the declared event and its Bell again, because each round ends with a scene that has
    // no Bell.
    WriteAsset("data/events.json", R"({"events": [{"name": "OnOpen"}, {"name": "OnClose"}]})");
    WriteAsset("scenes/Shop.json", R"({"objects": [{"name": "Door", "components": [{"type": "Bell"}]}]})");
    ASSERT_TRUE(engine().ReloadNow()) << engine().lastReload().error;
    // The definition and the scene change in the same reload, so the old Bell has to let go of a
    // name that the new definitions lack.
    WriteAsset("data/events.json", R"({"events": [{"name": "OnClose"}]})");
    WriteAsset("scenes/Shop.json", c.scene);
    LogCapture log;
    ASSERT_TRUE(engine().ReloadNow()) << engine().lastReload().error;
    EXPECT_EQ(log.Count(LogLevel::Warning, "unsubscribe"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "unsubscribe"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot subscribe to event 'OnOpen': it is not declared"), c.refused);
    // The total equals the refusals, so no other error came with them.
    EXPECT_EQ(log.Count(LogLevel::Error), c.refused);
    EXPECT_EQ(EventBus::SubscriberCount("OnOpen"), 0);

    // Declared again, the name has no subscriber left over from the old scenes.
    WriteAsset("data/events.json", R"({"events": [{"name": "OnOpen"}, {"name": "OnClose"}]})");
    WriteAsset("scenes/Shop.json", ShopScene(3));
    // Drops the refusal that the second case expects, which would otherwise count as an error of
    // this reload.
    log.Clear();
    ASSERT_TRUE(engine().ReloadNow()) << engine().lastReload().error;
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(EventBus::SubscriberCount("OnOpen"), 0);
  }
}

}  // namespace
