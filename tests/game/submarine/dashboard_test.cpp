/*
 * Loads small JSON scenes, runs frames and reads back the text and needle angle that the dive
 * instruments show. Speed, depth and coin labels run on a plain engine fixture with a settings
 * store, while the fuel gauge and ammunition display need a submarine scene with an inventory.
 * Gauge() builds the gauge object for both fixtures, so the gauges differ by the source fields
 * merged into it. Find does not return inactive objects, which is how the ammunition tests tell
 * shown from hidden.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/type_registry.h"
#include "engine/hud/text.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/hud/image.h"
#include "engine/store/settings.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_slot.h"
#include "game/core/manager_game.h"
#include "game/core/stored_keys.h"
#include "submarine/submarine_fixture.h"

namespace {

// Notes the coin label's text when it starts, which is after the label has started
// (objects start in scene order) and before the frame's first update.
class LabelAtStart : public eng::Component {
 public:
  std::string seen;
  void Start() override { seen = eng::CurrentScene().Find("Coins")->GetComponent<eng::Text>()->text; }
};
// The Coins scene creates this component from its JSON type name, so it has to be registered.
SHEEP_COMPONENT(LabelAtStart, nullptr);

class DashboardTest : public EngineTest {
 protected:
  // The base goes first because the store file lives in dir_, which it provides. The game state is
  // static and would otherwise carry values such as PlayerCoints into the next test.
  void SetUp() override {
    EngineTest::SetUp();
    eng::Settings::Open(dir_.path() / "store.db");
    game::ManagerGame::ResetForNewProcess();
  }
  // The store closes last, so code run while the base takes the engine down still finds it open.
  void TearDown() override {
    EngineTest::TearDown();
    eng::Settings::Close();
  }
};

// A gauge object NAME with a label and a needle from 120 to -120 degrees, and the given source fields.
scene_json::Json Gauge(const std::string& name, const scene_json::Json& sources) {
  scene_json::Json gauge = R"({"components": [{"type": "RectTransform"}, {"type": "Text"},
                    {"type": "Speedometer", "minSpeedArrowAngle": 120, "maxSpeedArrowAngle": -120, "dimension": "м"}],
     "children": [{"name": "Needle", "components": [{"type": "RectTransform"}]}]})"_json;
  // The name doubles as id, so speedLabel refers to the gauge's own Text and arrow to its child.
  // The sources are merged last, on top of these fields.
  gauge = scene_json::With(gauge, {{"id", name}, {"name", name}});
  gauge = scene_json::WithComponent(gauge, "Speedometer", {{"speedLabel", name}, {"arrow", name + "/Needle"}});
  return scene_json::WithComponent(gauge, "Speedometer", sources);
}
std::string Label(const char* gauge) { return eng::CurrentScene().Find(gauge)->GetComponent<eng::Text>()->text; }
float Needle(const std::string& gauge) {
  return eng::CurrentScene().Find(gauge + "/Needle")->transform()->localAngle();
}

TEST_F(DashboardTest, SpeedAndDepthGauges) {
  WriteJson("scenes/Dash.json", scene_json::Scene(scene_json::Objects({R"([
    {"id": "body", "name": "Body", "position": [0, -37.8],
     "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]},
    {"id": "high", "name": "High", "position": [0, 2]}])"_json,
    Gauge("Speed", R"({"target": "body", "maxSpeed": 10})"_json),
    Gauge("Depth", R"({"Position": "body", "maxSpeed": 100})"_json),
    Gauge("Above", R"({"Position": "high", "maxSpeed": 100})"_json),
    Gauge("Both", R"({"target": "body", "Position": "body", "maxSpeed": 100})"_json),
    Gauge("None", scene_json::Json::object()),
    Gauge("NoScale", R"({"target": "body", "maxSpeed": 0})"_json)})));
  engine().LoadSceneNow("Dash");
  scene().Find("Body")->GetComponent<eng::Rigidbody2D>()->SetVelocity({3.6f, 1.5f});  // 3.9 units/s
  Frames(1);
  struct Case {
    const char* gauge;
    const char* label;
    float needle;
  };
  // Labels drop the fraction: 3.9 shows 3 and 37.8 shows 37. The needle runs 240 degrees down from
  // 120, so speed 3.9 of 10 gives 120 - 240 x 0.39 = 26.4. Above the surface the depth is negative
  // and the needle stops at 120. With both sources set, depth wins over speed.
  const Case cases[] = {
      {"Speed", "3м", 120 - 240 * 0.39f},
      {"Depth", "37м", 120 - 240 * 0.378f},
      {"Above", "-2м", 120},
      {"Both", "37м", 120 - 240 * 0.378f},
      {"None", "0м", 120},
      {"NoScale", "3м", 120},  // a full scale of 0 leaves the needle at rest
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Label(c.gauge), c.label) << c.gauge;
    EXPECT_NEAR(Needle(c.gauge), c.needle, 1e-3) << c.gauge;
  }
}

TEST_F(DashboardTest, CoinLabelStartsPlainThenCarriesTheLetterC) {
  // Store and memory start with different amounts, so the label shows which one won. Probe has to
  // stand after Coins in the scene to read the text between the label's start and its first
  // update.
  eng::Settings::Get().SetInt(game::StoredKeys::Coins, 135);
  game::ManagerGame::PlayerCoints = 7;
  WriteAsset("scenes/Coins.json", R"({"objects": [
    {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "CointsControl"}]},
    {"name": "Probe", "components": [{"type": "LabelAtStart"}]}]})");
  engine().LoadSceneNow("Coins");
  Frames(1);
  EXPECT_EQ(game::ManagerGame::PlayerCoints, 135) << "the stored balance replaces the one in memory";
  EXPECT_EQ(scene().Find("Probe")->GetComponent<LabelAtStart>()->seen, "135");
  EXPECT_EQ(scene().Find("Coins")->GetComponent<eng::Text>()->text, "135c");
  game::ManagerGame::PlayerCoints = 136;
  Frames(1);
  EXPECT_EQ(scene().Find("Coins")->GetComponent<eng::Text>()->text, "136c");
}

class DiveDashboardTest : public SubmarineTest {
 protected:
  eng::GameObject* Find(const char* path) { return scene().Find(path); }
  // The ammunition display beside the fire button, its icons named after their kinds.
  inline static const scene_json::Json kFireButton = R"([
      {"name": "Fire", "components": [{"type": "FireButton", "I_Catridge": "icon", "T_CountCatridge": "count",
         "IndRechange": "reload", "Catridge": "icon", "CountCatridge": "count",
         "CurrentImage": ["art/hud/icon_bullet.svg", "art/hud/icon_torpedo.svg", "art/hud/icon_etorpedo.svg"]}]},
      {"id": "icon", "name": "AmmoIcon", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"id": "count", "name": "AmmoCount", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"id": "reload", "name": "Reload", "tag": "indikatorRechanged", "active": false}])"_json;
};

TEST_F(DiveDashboardTest, FuelGaugeShowsTheFractionOfFuelSize) {
  // With no speed or depth source the label stays at 0 and the needle alone shows fuel: 120 - 240
  // x 150 / 300 = 0.
  LoadDive(scene_json::Objects({Inventory({100, 50}), Gauge("FuelGauge", R"({"Pc": "sub"})"_json)}));
  Step();
  EXPECT_EQ(Label("FuelGauge"), "0м");
  EXPECT_NEAR(Needle("FuelGauge"), 0, 1e-4) << "150 of 300: half way";
}

TEST_F(DiveDashboardTest, AFuelGaugeOfNoFullScaleStaysEmpty) {
  // maxSpeed is 1 here, so a needle still at 120 shows that it is not the scale for fuel, and that
  // 150 units over a FuelSize of 0 read as empty.
  LoadDive(scene_json::Objects({Inventory({100, 50}), Gauge("FuelGauge", R"({"Pc": "sub", "maxSpeed": 1})"_json)}),
           R"({"FuelSize": 0})"_json);
  Step();
  EXPECT_EQ(Label("FuelGauge"), "0м");
  EXPECT_NEAR(Needle("FuelGauge"), 120, 1e-4);
}

TEST_F(DiveDashboardTest, AmmunitionIconFollowsTheFirstStackAndTheCountAddsAll) {
  // The three objects start inactive, so finding them proves that the display switched them on.
  // Torpedoes are stacked first and pick the icon, while the count is 3 + 20.
  LoadDive(scene_json::Objects({Inventory({}, {{"torpedo", 3}, {"bullet", 20}}), kFireButton}));
  Step();
  for (const char* o : {"AmmoIcon", "AmmoCount", "Reload"}) EXPECT_NE(Find(o), nullptr) << o << " shown";
  EXPECT_EQ(Find("AmmoIcon")->GetComponent<eng::Image>()->sprite.path, "art/hud/icon_torpedo.svg");
  EXPECT_EQ(Find("AmmoCount")->GetComponent<eng::Text>()->text, "23");

  // Emptied: the three hide once; shown again by hand, the icon is what decides.
  for (game::TetrisItemSlot* item : game::TetrisInventory::SlotArsenal_1->Items()) item->CountInSlot = 0;
  Step(2);
  for (const char* o : {"AmmoIcon", "AmmoCount", "Reload"}) EXPECT_EQ(Find(o), nullptr) << o << " hidden";
  eng::GameObject* reload = nullptr;
  for (eng::GameObject* o : scene().AllObjects())
    if (o->name == "Reload") reload = o;
  reload->SetActive(true);
  Step();
  EXPECT_TRUE(reload->activeSelf()) << "with the icon already hidden nothing is hidden again";
}

TEST_F(DiveDashboardTest, OtherKindsLeaveTheIconAlone) {
  // The first stack alone decides the icon: the buoy sets none, and the etorpedo behind it does
  // not step in. Both still count, 1 + 2.
  LoadDive(scene_json::Objects({Inventory({}, {{"buoy", 1}, {"etorpedo", 2}}), kFireButton}));
  Step();
  EXPECT_TRUE(Find("AmmoIcon")->GetComponent<eng::Image>()->sprite.empty());
  EXPECT_EQ(Find("AmmoCount")->GetComponent<eng::Text>()->text, "3");
}

}  // namespace
