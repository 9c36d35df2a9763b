#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/store/settings.h"
#include "game/core/sheep_models.h"
#include "game/core/stored_keys.h"
#include "support/temp_dir.h"
#include "dive_without_story.h"

namespace {

using nlohmann::json;

// Chooses the submarine MODEL in the store the dive of DIR will read.
void ChooseModel(const TempDir& dir, const std::string& model) {
  eng::Settings::Open(dir.path() / "s.db");
  eng::Settings::Get().SetString(game::StoredKeys::Sheep, model);
  eng::Settings::Close();
}

// Plays SCRIPT (under tests/e2e/scripts) in the dive, headless, in DIR.
int PlayDive(const TempDir& dir, const std::string& script, const std::string& extra = "") {
  std::string path = std::string(SHEEP_ASSETS_DIR) + "/../tests/e2e/scripts/" + script;
  std::string cmd = "cd " + dir.path().string() + " && " + SHEEP_BINARY_DIR +
                    "/sheep --headless --scene SampleScene --store s.db --script " + path + " " + extra + " >log.txt 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives DIR an assets folder like the shipped one but with a dive without the story (its
// HUD is whole from the start, as the briefing leaves it) and, unless FISH, an empty cell
// table, so a dive that measures the submarine itself meets no fish and no briefing; the
// rest are links to the shipped files.
std::string SeaWithoutStory(const TempDir& dir, bool fish) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::canonical(SHEEP_ASSETS_DIR), calm = dir.path() / "assets";
  auto linkAllBut = [](const fs::path& from, const fs::path& to, const std::string& keep, const std::string& also = "") {
    fs::create_directories(to);
    for (const fs::directory_entry& e : fs::directory_iterator(from))
      if (e.path().filename() != keep && e.path().filename() != also)
        fs::create_symlink(e.path(), to / e.path().filename());
  };
  if (fish) {
    linkAllBut(shipped, calm, "scenes");
  } else {
    linkAllBut(shipped, calm, "data", "scenes");
    linkAllBut(shipped / "data", calm / "data", "world");
    linkAllBut(shipped / "data" / "world", calm / "data" / "world", "cell_table.json");
    std::ofstream(calm / "data" / "world" / "cell_table.json") << R"({"type": "GameCell", "gameCell": []})";
  }
  linkAllBut(shipped / "scenes", calm / "scenes", "SampleScene.json");
  json scene = json::parse(std::ifstream(shipped / "scenes" / "SampleScene.json"));
  LeaveOutTheStory(scene);
  std::ofstream(calm / "scenes" / "SampleScene.json") << scene.dump(1);
  return "--assets " + calm.string();
}

std::string CalmSea(const TempDir& dir) { return SeaWithoutStory(dir, false); }

json Load(const TempDir& dir, const std::string& file) { return json::parse(std::ifstream(dir.path() / file)); }

const json* Component(const json& object, const std::string& type) {
  for (const json& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

TEST(Dive, TwoSecondsToTheRightBurnTheFuelOfTheFirstModelsThrust) {
  TempDir dir;
  ASSERT_EQ(PlayDive(dir, "dive_right.json"), 0) << std::ifstream(dir.path() / "log.txt").rdbuf();
  json state = Load(dir, "dive_right.json");
  const json* sub = nullptr;
  float filling = 0;
  int barrels = 0;
  for (const json& o : state["objects"]) {
    if (o["tag"] == "Player") sub = &o;
    if (const json* item = Component(o, "TetrisItemSlot");
        item && o["tag"] == "Fuel" && (*item)["slots"]["object"] == "FuelGrid") {
      filling += (*item)["Filling"].get<float>();
      ++barrels;
    }
  }
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ((*sub)["name"], "Light1") << "a first launch dives in the first model";
  EXPECT_GT((*sub)["position"][0].get<float>(), -6.75f + 6) << "it swam to the right of the start";
  EXPECT_GT((*sub)["position"][1].get<float>(), -3.0f) << "and stayed near the surface";
  const json* pc = Component(*sub, "PlayerControl");
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ((*pc)["Thrust"], 5) << "the first model's thrust";
  const float eff = (*pc)["EffEngine"];
  // Below its top speed the whole time, it burns 5 / EffEngine × 0.1 a second, shared by
  // the barrels (a step either way for when the stick came).
  const float burnt = 2 * 100.0f - filling;
  const float perStep = 5 / eff * 0.1f * 0.02f;
  ASSERT_EQ(barrels, 2) << "the starting kit's fuel grid";
  EXPECT_NEAR(burnt, 5 / eff * 0.1f * 2, perStep * 1.5f);
  EXPECT_NEAR((*pc)["CurrentFuel"].get<float>(), filling, perStep * 2);
}

TEST(Dive, DivingIntoTheFloorAgainAndAgainEndsOnTheDeathScreen) {
  TempDir dir;
  ASSERT_EQ(PlayDive(dir, "dive_crash.json", "--dump end.json --screenshot end.png"), 0)
      << std::ifstream(dir.path() / "log.txt").rdbuf();
  json state = Load(dir, "end.json");
  EXPECT_EQ(state["scene"], "Die_Scene");
  std::string farewell;
  for (const json& o : state["objects"])
    if (o["name"] == "Farewell") farewell = (*Component(o, "Text"))["text"];
  // Four hard hits take the three lives of the first model: a death by a hard life.
  EXPECT_EQ(farewell, "Кто бы мог подумать что молодго моряка... \n так жестоко и сильного потреплет жизнь!");
  EXPECT_EQ(state["settings"]["BetLife"], "open");
  EXPECT_GT(state["settings"]["BestDepth"].get<int>(), 10);
  EXPECT_GT(state["settings"]["Coins"].get<int>(), 0) << "the coins taken on the way down outlive the death";
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "end.png"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "dive_crash_sea.png"));
}

}  // namespace

namespace {

TEST(Dive, AFightFiresTheGunAndTheFishComeForTheSubmarine) {
  TempDir dir;
  // The fish of the shipped sea, without the briefing holding the submarine.
  ASSERT_EQ(PlayDive(dir, "fight.json", SeaWithoutStory(dir, true)), 0) << std::ifstream(dir.path() / "log.txt").rdbuf();
  json start = Load(dir, "fight_start.json"), end = Load(dir, "fight_end.json");
  auto rounds = [](const json& state, const char* tag) {
    int n = 0;
    for (const json& o : state["objects"])
      if (const json* item = Component(o, "TetrisItemSlot"); item && o["tag"] == tag) n += (*item)["CountInSlot"].get<int>();
    return n;
  };
  EXPECT_EQ(rounds(start, "Torpedo"), 4);
  EXPECT_EQ(rounds(start, "Bullet"), 30);
  // The loaded torpedoes go first, one every 2 s while the trigger is held.
  EXPECT_LT(rounds(end, "Torpedo"), 4);
  EXPECT_EQ(rounds(end, "Bullet"), 30);
  std::ifstream log(dir.path() / "sheep.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Закончил стрелять"), std::string::npos);

  // The creatures the sea made around the submarine, which saw it, have left their
  // places to chase it.
  const json fire = Load(dir, "fight_fire.json");
  const json* sub = nullptr;
  for (const json& o : end["objects"])
    if (o["tag"] == "Player") sub = &o;
  ASSERT_NE(sub, nullptr);
  int closer = 0;
  for (const json& before : fire["objects"]) {
    if (before["tag"] != "Enemy") continue;
    for (const json& after : end["objects"]) {
      if (after["name"] != before["name"] || after["tag"] != "Enemy") continue;
      auto distance = [&](const json& o) {
        float dx = o["position"][0].get<float>() - (*sub)["position"][0].get<float>();
        float dy = o["position"][1].get<float>() - (*sub)["position"][1].get<float>();
        return std::sqrt(dx * dx + dy * dy);
      };
      closer += distance(after) + 1 < distance(before);
    }
  }
  EXPECT_GT(closer, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "fight_shooting.png"));
}

}  // namespace

namespace {

const json* Submarine(const json& state) {
  for (const json& o : state["objects"])
    if (o["tag"] == "Player") return &o;
  return nullptr;
}

const json* ComponentOf(const json& state, const std::string& object, const std::string& type) {
  for (const json& o : state["objects"])
    if (o["name"] == object)
      if (const json* c = Component(o, type)) return c;
  return nullptr;
}

// Plays SCRIPT (which writes the dump named like it) in MODEL and gives that dump; an
// empty scene when the run failed.
json PlayIn(const std::string& model, const std::string& script) {
  TempDir dir;
  ChooseModel(dir, model);
  const int code = PlayDive(dir, script, CalmSea(dir));
  EXPECT_EQ(code, 0) << std::ifstream(dir.path() / "log.txt").rdbuf();
  return code == 0 ? Load(dir, script) : json{{"scene", ""}, {"objects", json::array()}, {"settings", json::object()}};
}

// Each model in the dive, one test apiece, so that none of them is long.
class DiveModel : public ::testing::TestWithParam<int> {
 protected:
  const game::SheepModel& Model() const { return game::SheepModels[static_cast<size_t>(GetParam())]; }
};

INSTANTIATE_TEST_SUITE_P(Dive, DiveModel, ::testing::Range(0, static_cast<int>(game::SheepModels.size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(game::SheepModels[static_cast<size_t>(info.param)].name);
                         });

// Flat out along the nose the model settles at the top speed of its template, inside the
// full scale of its speed gauge, and the view zooms out to 13.
TEST_P(DiveModel, ReachesItsTopSpeedAndTheViewZoomsOutFully) {
  const json state = PlayIn(Model().name, "dive_full_speed.json");
  const json* sub = Submarine(state);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ((*sub)["name"], Model().name);
  const json& pc = *Component(*sub, "PlayerControl");
  EXPECT_EQ(pc["Thrust"].get<float>(), Model().Thrust);
  EXPECT_EQ((*ComponentOf(state, "Speed", "Speedometer"))["maxSpeed"].get<float>(), Model().maxSpeed);
  const float speed = pc["CurrentSpeed"], top = pc["MaxSpeed"];
  EXPECT_NEAR(speed, top, 0.6f) << "at its top speed";
  EXPECT_LE(top, Model().maxSpeed) << "inside the gauge";
  EXPECT_EQ((*ComponentOf(state, "Main Camera", "CameraController"))["SizeCamera"].get<float>(), 13);
}

// Out of the water at speed the model flies into the sky.
TEST_P(DiveModel, ALeapAtSpeedReachesTheSky) {
  json end = PlayIn(Model().name, "dive_leap.json");
  EXPECT_EQ(end["scene"], "Die_Scene");
  const json* farewell = ComponentOf(end, "Farewell", "Text");
  ASSERT_NE(farewell, nullptr);
  EXPECT_EQ((*farewell)["text"], "Глава экспедиции посадили в лодку летчика...");
  EXPECT_EQ(end["settings"]["Fly"], "open");
}

// A shallow surfacing at full thrust only breaks the surface.
TEST_P(DiveModel, AGentleSurfacingStaysBelowTheSky) {
  const json afloat = PlayIn(Model().name, "dive_surface.json");
  EXPECT_EQ(afloat["scene"], "SampleScene");
  const json* sub = Submarine(afloat);
  ASSERT_NE(sub, nullptr);
  EXPECT_GT((*sub)["position"][1].get<float>(), -1.5f) << "it came up to the surface";
  EXPECT_FALSE(afloat["settings"].contains("BestDepth")) << "and the surface is no depth";
}

int Rounds(const json& state, const std::string& tag) {
  int n = 0;
  for (const json& o : state["objects"])
    if (const json* item = Component(o, "TetrisItemSlot"); item && o["tag"] == tag) n += (*item)["CountInSlot"].get<int>();
  return n;
}
int Bullets(const json& state) { return Rounds(state, "Bullet"); }
int Missiles(const json& state) {
  int n = 0;
  for (const json& o : state["objects"]) n += o["tag"] == "Missile";
  return n;
}

// The reload indicator's fill in a dump.
float Reload(const json& state) {
  for (const json& o : state["objects"])
    if (o["name"] == "Fill" && o.contains("parent") && o["parent"] == "Reload")
      return (*Component(o, "Image"))["fillAmount"];
  return -1;
}

// The trigger held through the four torpedoes, then the bullets: each bullet leaves in
// the very frame its fifth of a second ends, at 60 and at 30 frames a second alike.
void ExpectBulletsEveryFifthOfASecond(int fps) {
  TempDir dir;
  ASSERT_EQ(PlayDive(dir, "dive_fire_rate.json", "--fps " + std::to_string(fps)), 0)
      << std::ifstream(dir.path() / "log.txt").rdbuf();
  for (int k = 0; k < 5; ++k) {
    const json before = Load(dir, "fire_before_" + std::to_string(k) + ".json");
    EXPECT_EQ(Bullets(before), 30 - k) << "a frame before shot " << k;
    if (k > 0) {
      EXPECT_NEAR(Reload(before), 1 - 5.0f / static_cast<float>(fps), 1e-3) << "the reload a frame short of full";
    }
    EXPECT_EQ(Bullets(Load(dir, "fire_at_" + std::to_string(k) + ".json")), 29 - k) << "shot " << k;
  }
  EXPECT_EQ(Bullets(Load(dir, "fire_at_5.json")), 25) << "let go: no sixth";
}

TEST(Dive, BulletsLeaveFiveTimesASecondAt60FramesASecond) { ExpectBulletsEveryFifthOfASecond(60); }

TEST(Dive, BulletsLeaveFiveTimesASecondAt30FramesASecond) { ExpectBulletsEveryFifthOfASecond(30); }

std::string Text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A minute of diving, firing and turning, played twice from the same seed: the same
// dump to the byte.
TEST(Dive, AMinuteReplayedGivesTheSameDumpToTheByte) {
  TempDir first, second;
  // A calm sea, so that the submarine lives the whole minute; the crowded sea has its own replay.
  ASSERT_EQ(PlayDive(first, "dive_minute.json", CalmSea(first)), 0) << std::ifstream(first.path() / "log.txt").rdbuf();
  ASSERT_EQ(PlayDive(second, "dive_minute.json", CalmSea(second)), 0) << std::ifstream(second.path() / "log.txt").rdbuf();
  const std::string a = Text(first.path() / "dive_minute.json"), b = Text(second.path() / "dive_minute.json");
  ASSERT_GT(a.size(), 1000u);
  EXPECT_TRUE(a == b) << "the two runs' dumps differ";
  EXPECT_EQ(Load(first, "dive_minute.json")["scene"], "SampleScene") << "a whole minute of the dive";
}

// Twenty seconds among the fish of the shipped sea, played twice: the same dump to the byte.
TEST(Dive, TheCrowdedSeaReplayedGivesTheSameDumpToTheByte) {
  TempDir first, second;
  ASSERT_EQ(PlayDive(first, "dive_crowded.json"), 0) << std::ifstream(first.path() / "log.txt").rdbuf();
  ASSERT_EQ(PlayDive(second, "dive_crowded.json"), 0) << std::ifstream(second.path() / "log.txt").rdbuf();
  const std::string a = Text(first.path() / "dive_crowded.json"), b = Text(second.path() / "dive_crowded.json");
  EXPECT_TRUE(a == b) << "the two runs' dumps differ";
  const json state = Load(first, "dive_crowded.json");
  EXPECT_EQ(state["scene"], "SampleScene");
  int fish = 0;
  for (const json& o : state["objects"]) fish += Component(o, "MonstrCellManager") && o["tag"] == "Enemy";
  EXPECT_GE(fish, 2) << "the sea around the submarine was populated with fish";
}

// Another seed fills the sea's barrels and boxes and names the items differently.
TEST(Dive, AnotherSeedFillsTheSeaDifferently) {
  TempDir plain, seeded;
  ASSERT_EQ(PlayDive(plain, "dive_right.json"), 0) << std::ifstream(plain.path() / "log.txt").rdbuf();
  ASSERT_EQ(PlayDive(seeded, "dive_right.json", "--seed 7"), 0) << std::ifstream(seeded.path() / "log.txt").rdbuf();
  EXPECT_NE(Text(plain.path() / "dive_right.json"), Text(seeded.path() / "dive_right.json"));
}

// The dive starts with torpedoes before the bullets: a tap of the fire button launches
// one torpedo for one unit, and nothing leaves after it.
TEST(Dive, ATapOfTheFireButtonLaunchesOneTorpedoForOneUnit) {
  TempDir dir;
  ASSERT_EQ(PlayDive(dir, "dive_tap.json"), 0) << std::ifstream(dir.path() / "log.txt").rdbuf();
  const json shot = Load(dir, "dive_tap_shot.json"), end = Load(dir, "dive_tap_end.json");
  EXPECT_EQ(Missiles(shot), 1);
  EXPECT_EQ(Rounds(shot, "Torpedo"), 3);
  EXPECT_EQ(Rounds(end, "Torpedo"), 3) << "no second torpedo, no unit charged for nothing";
  EXPECT_EQ(Rounds(end, "Bullet"), 30);
  EXPECT_EQ(Missiles(end), 0);
}

// The heavy model swims to the boss and waits under it: the boat's torpedoes come down
// from the surface to the submarine's depth.
TEST(Dive, TheBosssTorpedoesComeDownToTheSubmarine) {
  TempDir dir;
  ChooseModel(dir, "Heavy1");
  ASSERT_EQ(PlayDive(dir, "dive_boss.json", CalmSea(dir)), 0) << std::ifstream(dir.path() / "log.txt").rdbuf();
  int seen = 0, deep = 0;
  for (int i = 0; i < 6; ++i) {
    const json state = Load(dir, "dive_boss_" + std::to_string(i) + ".json");
    const json* sub = Submarine(state);
    ASSERT_NE(sub, nullptr);
    const float depth = (*sub)["position"][1];
    for (const json& o : state["objects"]) {
      if (o["name"] != "EnemyTorpedo" || !o["active"].get<bool>()) continue;
      ++seen;
      deep += o["position"][1].get<float>() < depth + 0.5f;
    }
  }
  EXPECT_GT(seen, 0) << "the boat fired";
  EXPECT_GT(deep, 0) << "and a torpedo reached the submarine's depth";
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "dive_boss.png"));
}

// A torpedo fired down the line of the first coins flies through the first one: its
// nose passing a coin sets nothing off, and the coin stays for the submarine.
TEST(Dive, ATorpedoFliesThroughACoin) {
  TempDir dir;
  ASSERT_EQ(PlayDive(dir, "dive_torpedo_coin.json"), 0) << std::ifstream(dir.path() / "log.txt").rdbuf();
  auto torpedo = [](const json& state) -> const json* {
    for (const json& o : state["objects"])
      if (o["name"] == "Torpedo" && o["tag"] == "Missile") return &o;
    return nullptr;
  };
  auto flying = [](const json& state) {
    for (const json& o : state["objects"])
      if (o["name"] == "Body" && o.contains("parent") && o["parent"] == "Torpedo") return o["active"].get<bool>();
    return false;
  };
  auto coinAt = [](const json& state, float x, float y) {
    for (const json& o : state["objects"])
      if (o["tag"] == "Coins" && std::fabs(o["position"][0].get<float>() - x) < 1e-3f &&
          std::fabs(o["position"][1].get<float>() - y) < 1e-3f)
        return true;
    return false;
  };
  const json before = Load(dir, "torpedo_coin_before.json"), after = Load(dir, "torpedo_coin_after.json");
  ASSERT_NE(torpedo(before), nullptr);
  ASSERT_NE(torpedo(after), nullptr);
  EXPECT_LT((*torpedo(before))["position"][0].get<float>(), 4) << "short of the coin at (4, -5)";
  EXPECT_GT((*torpedo(after))["position"][0].get<float>(), 4 + 2) << "well past it";
  EXPECT_TRUE(flying(after)) << "and still flying";
  EXPECT_TRUE(coinAt(after, 4, -5));
}

}  // namespace
