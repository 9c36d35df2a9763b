#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// Plays SCRIPT (under tests/e2e/scripts) in the dive, headless, in DIR.
int PlayDive(const TempDir& dir, const std::string& script, const std::string& extra = "") {
  std::string path = std::string(SHEEP_ASSETS_DIR) + "/../tests/e2e/scripts/" + script;
  std::string cmd = "cd " + dir.path().string() + " && " + SHEEP_BINARY_DIR +
                    "/sheep --headless --scene SampleScene --store s.db --script " + path + " " + extra + " >log.txt 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
    if (const json* item = Component(o, "TetrisItemSlot"); item && o["tag"] == "Fuel") {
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
  const float burnt = 3 * 100.0f - filling;
  const float perStep = 5 / eff * 0.1f * 0.02f;
  ASSERT_EQ(barrels, 3);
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
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "end.png"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "dive_crash_sea.png"));
}

}  // namespace

namespace {

TEST(Dive, AFightFiresTheGunAndTheFishComeForTheSubmarine) {
  TempDir dir;
  ASSERT_EQ(PlayDive(dir, "fight.json"), 0) << std::ifstream(dir.path() / "log.txt").rdbuf();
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

  // The creatures that saw the submarine have left their places to chase it.
  const json* sub = nullptr;
  for (const json& o : end["objects"])
    if (o["tag"] == "Player") sub = &o;
  ASSERT_NE(sub, nullptr);
  int closer = 0;
  for (const json& before : start["objects"]) {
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
