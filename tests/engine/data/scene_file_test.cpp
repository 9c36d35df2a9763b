/*
 * Writes small JSON scenes, templates and assets, loads them through the engine, and checks what
 * arrives in the live scene. Field names registered for the component, record and asset types
 * below are the keys those files use, so the registrations and the JSON must change together. The
 * first test follows good data from file to object, reference, copy and state dump; the second
 * feeds in broken scenes and reads the error text. The last one checks when a requested scene
 * replaces the current one, using a counter kept outside both.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/data/data_asset.h"
#include "engine/data/instantiate.h"
#include "engine/data/state_dump.h"
#include "engine/data/template_library.h"
#include "engine/data/type_registry.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// A value held inside Keeper's loot list. In a scene it is a nested object, such as {"kind":
// "coin", "count": 3}, with no "type" key of its own.
struct Loot {
  static constexpr bool kIsRecord = true;
  std::string kind;
  int count = 0;
};
SHEEP_RECORD(Loot, [](TypeBuilder<Loot>& t) {
  t.Field("kind", &Loot::kind);
  t.Field("count", &Loot::count);
});

class ItemDef : public DataAsset {
 public:
  std::string title;
  int width = 1;
};
// The name given here is also what an item file must state as its "type".
SHEEP_DATA_ASSET(ItemDef, [](TypeBuilder<ItemDef>& t) {
  t.Field("title", &ItemDef::title);
  t.Field("width", &ItemDef::width);
});

// Carries one field of each kind the loading test covers: plain values, a list of records,
// references to an object, a component and a transform, a template and an asset.
class Keeper : public Component {
 public:
  int lives = 3;
  float speed = 1.5f;
  bool armed = false;
  Vec2 offset;
  Color tint;
  std::vector<Loot> loot;
  Ref<GameObject> target;
  Ref<Keeper> buddy;
  Ref<Transform> point;
  TemplateRef spawn;
  AssetRef<ItemDef> item;
  // Not registered, so a scene cannot set it. -1 means Awake has not run.
  int awakeLivesSeen = -1;
  void Awake() override { awakeLivesSeen = lives; }
};
SHEEP_COMPONENT(Keeper, [](TypeBuilder<Keeper>& t) {
  t.Field("lives", &Keeper::lives);
  t.Field("speed", &Keeper::speed);
  t.Field("armed", &Keeper::armed);
  t.Field("offset", &Keeper::offset);
  t.Field("tint", &Keeper::tint);
  t.Field("loot", &Keeper::loot);
  t.Field("target", &Keeper::target);
  t.Field("buddy", &Keeper::buddy);
  t.Field("point", &Keeper::point);
  t.Field("spawn", &Keeper::spawn);
  t.Field("item", &Keeper::item);
});

class KeeperPlus : public Keeper {
 public:
  int extra = 0;
};
// Base<Keeper> brings in the inherited fields: Alpha's single KeeperPlus block sets both "lives"
// and "extra".
SHEEP_COMPONENT(KeeperPlus, [](TypeBuilder<KeeperPlus>& t) {
  t.Base<Keeper>();
  t.Field("extra", &KeeperPlus::extra);
});

class SceneFiles : public EngineTest {
 protected:
  // This override replaces the base SetUp, so the base must be called by hand, and first.
  void SetUp() override {
    EngineTest::SetUp();
    Forget();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Forget();
  }
  // The message of the DataError that loading scene NAME throws, or "" if it loads.
  std::string LoadError(const std::string& name) {
    // Just DataError is caught. Another exception type escapes and fails the test, so the checks
    // pin the type as well as the text.
    try {
      engine().LoadSceneNow(name);
    } catch (const DataError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(SceneFiles, LoadsObjectsFieldsReferencesTemplatesAndAssets) {
  // The title is not ASCII on purpose: it must come back unchanged through the asset reference.
  WriteAsset("data/items/fuel.json", R"({"type": "ItemDef", "title": "Топливо", "width": 2})");
  // "self" is the id of the template's own root, and "self/Eye" goes on from an id to a child by
  // name. The id stands last, after the references that use it.
  WriteAsset("templates/pet.json", R"({"name": "Pet", "tag": "Enemy",
    "components": [{"type": "Keeper", "lives": 9, "target": "self", "point": "self/Eye"}],
    "children": [{"name": "Eye", "position": [0.5, 0]}], "id": "self"})");
  // Alpha refers to "b" before that object appears, so references cannot be resolved in reading
  // order; the objects have to exist first. The third entry is a template instance that changes
  // the name, the position and one field.
  WriteAsset("scenes/Test.json", R"({"objects": [
    {"id": "a", "name": "Alpha", "tag": "Player", "layer": 8, "position": [1, -2], "rotation": 30,
     "components": [{"type": "KeeperPlus", "lives": 5, "speed": 2, "armed": true, "offset": [1, 2],
       "tint": "#ff000080", "loot": [{"kind": "coin", "count": 3}], "target": "b", "buddy": "b",
       "point": "b/Child", "spawn": "templates/pet.json", "item": "data/items/fuel.json", "extra": 7}]},
    {"id": "b", "name": "Beta", "active": false, "components": [{"type": "Keeper"}],
     "children": [{"name": "Child", "position": [0, 3]}]},
    {"template": "templates/pet.json", "name": "Pet2", "position": [4, 4],
     "components": [{"type": "Keeper", "lives": 2}]}
  ]})");
  engine().LoadSceneNow("Test");
  EXPECT_EQ(scene().name(), "Test");
  GameObject* a = scene().Find("Alpha");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag, "Player");
  EXPECT_EQ(a->layer, 8);
  EXPECT_NEAR(a->transform()->angle(), 30, 1e-5);
  auto* k = a->GetComponent<KeeperPlus>();
  ASSERT_NE(k, nullptr);
  // 3 would mean that Awake ran before the file's values were stored, and -1 that it did not run.
  EXPECT_EQ(k->awakeLivesSeen, 5) << "fields are set before Awake";
  EXPECT_EQ(k->extra, 7);
  EXPECT_TRUE(k->armed);
  EXPECT_EQ(k->offset, (Vec2{1, 2}));
  // The last two hex digits of "#ff000080" are alpha: 0x80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(k->tint.a, 128 / 255.0f, 1e-6);
  ASSERT_EQ(k->loot.size(), 1u);
  EXPECT_EQ(k->loot[0].count, 3);
  // ASSERT rather than EXPECT, because the next lines dereference the reference.
  ASSERT_TRUE(k->target);
  EXPECT_EQ(k->target->name, "Beta");
  EXPECT_FALSE(k->target->activeSelf());
  // "target" and "buddy" both say "b". The type of the field decides whether the object itself or
  // its Keeper is bound.
  EXPECT_EQ(k->buddy.Get(), k->target->GetComponent<Keeper>());
  EXPECT_EQ(k->point->gameObject()->name, "Child");
  ASSERT_NE(k->item.Get(), nullptr);
  EXPECT_EQ(k->item->title, "Топливо");

  // A template instance keeps its inner references inside the copy.
  GameObject* pet2 = scene().Find("Pet2");
  ASSERT_NE(pet2, nullptr);
  Keeper* pk = pet2->GetComponent<Keeper>();
  // The scene's Keeper block is laid over the template's: lives is 2 instead of 9, while target,
  // which the scene leaves out, still comes from the template.
  EXPECT_EQ(pk->lives, 2);
  EXPECT_EQ(pk->target.Get(), pet2);
  EXPECT_EQ(pk->point->gameObject()->Parent(), pet2);

  // A spawn starts from the template itself, so lives is 9 again; the changes made for Pet2 belong
  // to that instance.
  GameObject* pet = Instantiate(k->spawn, {10, 0, 0});
  EXPECT_EQ(pet->name, "Pet");
  EXPECT_EQ(pet->GetComponent<Keeper>()->lives, 9);
  EXPECT_EQ(pet->GetComponent<Keeper>()->target.Get(), pet);
  // Eye sits 0.5 from its parent and the parent was placed at 10, hence 10.5.
  EXPECT_NEAR(pet->transform()->Find("Eye")->position().x, 10.5, 1e-5);

  // The dump shows a reference by the object's name ("Beta", not the id "b") and an asset by its
  // path.
  Json dump = DumpState(scene());
  EXPECT_EQ(dump["scene"], "Test");
  ASSERT_EQ(dump["objects"][0]["name"], "Alpha");
  EXPECT_EQ(dump["objects"][0]["components"][0]["type"], "KeeperPlus");
  EXPECT_EQ(dump["objects"][0]["components"][0]["lives"], 5);
  EXPECT_EQ(dump["objects"][0]["components"][0]["target"], "Beta");
  EXPECT_EQ(dump["objects"][0]["components"][0]["item"], "data/items/fuel.json");
}

TEST_F(SceneFiles, BadFilesNameTheFileThePlaceAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* place;
    const char* expected;
  };
  // Some cases differ from valid input in one detail. In the "buddy" case object "p" exists but
  // has no Keeper, so finding the id is not enough; layer 40 is a proper integer outside 0 to 31.
  const Case cases[] = {
      {R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
       "'Nope' is not one"},
      {R"({"objects": [{"components": [{"type": "Keeper", "livez": 1}]}]})", "/objects/0/components/0/livez",
       "'livez' is not one"},
      {R"({"objects": [{"components": [{"type": "Keeper", "lives": "three"}]}]})", "/objects/0/components/0/lives",
       "expected an integer, found a string"},
      {R"({"objects": [{"children": [{"components": [{"type": "Keeper", "target": "ghost"}]}]}]})",
       "/objects/0/children/0/components/0/target", "no object has the id 'ghost'"},
      {R"({"objects": [{"id": "p"}, {"components": [{"type": "Keeper", "buddy": "p"}]}]})",
       "/objects/1/components/0/buddy", "Keeper component"},
      {R"({"objects": [{"layer": 40}]})", "/objects/0/layer", "0 to 31"},
      {R"({"objects": [{"positon": [1, 2]}]})", "/objects/0/positon", "'positon' is not one"},
      {R"({"objects": [{"template": "templates/missing.json"}]})", "/objects/0/template", "cannot be opened"},
      {R"({"objects": [{"template": "scenes"}]})", "/objects/0/template", "it is a folder"},
      {R"({"objects": [{"components": [{"type": "Keeper", "item": "data/none.json"}]}]})",
       "/objects/0/components/0/item", "cannot be opened"},
      {"{\"objects\": [\n  {\"name\": \"x\",}\n]}", "line 2, column", "expected well-formed JSON"},
  };
  // "Stays" is the marker that shows whether a failed load disturbed the scene already running.
  WriteAsset("scenes/Good.json", R"({"objects": [{"name": "Stays"}]})");
  engine().LoadSceneNow("Good");
  for (const Case& c : cases) {
    WriteAsset("scenes/Bad.json", c.text);
    // If the bad scene loaded after all, this would be empty and the three searches below would
    // fail.
    std::string e = LoadError("Bad");
    EXPECT_NE(e.find("scenes/Bad.json"), std::string::npos) << c.text << "\n" << e;
    EXPECT_NE(e.find(c.place), std::string::npos) << c.text << "\n" << e;
    EXPECT_NE(e.find(c.expected), std::string::npos) << c.text << "\n" << e;
    EXPECT_NE(scene().Find("Stays"), nullptr) << "a bad scene leaves the current one";
  }
  EXPECT_NE(LoadError("NoSuchScene").find("no such scene"), std::string::npos);
  // The argument is a bare scene name, so one with separators gets its own message, not the one
  // for a missing scene.
  EXPECT_NE(LoadError("../etc").find("without path separators"), std::string::npos);
}

// The count is static, so it belongs to no scene and outlives a scene change. It would also carry
// over from an earlier run in the same process, which is why the test sets it to 0 first.
struct Survivor {
  static inline int loads = 0;
};

class SceneCounter : public Component {
 public:
  void Awake() override { ++Survivor::loads; }
};
// There are no fields to register, but the type still needs its name known so that a scene can ask
// for it.
SHEEP_COMPONENT(SceneCounter, nullptr);

TEST_F(SceneFiles, LoadHappensAtTheEndOfTheFrameAndStaticStateSurvives) {
  WriteAsset("scenes/One.json", R"({"objects": [{"name": "First", "components": [{"type": "SceneCounter"}]}]})");
  WriteAsset("scenes/Two.json", R"({"objects": [{"name": "Second", "components": [{"type": "SceneCounter"}]}]})");
  Survivor::loads = 0;
  engine().LoadSceneNow("One");
  // A Ref turns false once its object is gone; a raw pointer could not show that.
  Ref<GameObject> first(scene().Find("First"));
  // Unlike LoadSceneNow, this just records the request; the swap happens within the Frames call
  // below.
  engine().LoadScene("Two");
  EXPECT_TRUE(first) << "the old scene stays until the end of the frame";
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(scene().name(), "Two");
  EXPECT_NE(scene().Find("Second"), nullptr);
  // One Awake in each scene: 1 for First, 2 for Second.
  EXPECT_EQ(Survivor::loads, 2);

  LogCapture log;
  // A deferred load that fails is logged, not thrown, and the current scene carries on.
  engine().LoadScene("Missing");
  Frames(1);
  EXPECT_EQ(scene().name(), "Two");
  EXPECT_EQ(log.Count(LogLevel::Error, "Missing"), 1);
}

}  // namespace
