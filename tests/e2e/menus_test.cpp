/*
 * Plays the built game headless through scripted menu scenes and checks the state it leaves
 * behind. Each test gets its own temporary directory, which is the only link between the test and
 * the game: the store s.db, the JSON dumps, the screenshots and log.txt are all there. A test that
 * needs stored values writes them before Play, which blocks until the game has ended. Only then
 * are the dumps read with Load and searched with Object and Component.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/store/settings.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// Plays SCRIPT (under tests/e2e/scripts) headless from SCENE in DIR ("" opens the first scene).
int Play(const TempDir& dir, const std::string& scene, const std::string& script) {
  // The command changes into DIR first, so s.db, log.txt and the relative file names in the script
  // land in the temporary directory.
  std::string path = std::string(SHEEP_ASSETS_DIR) + "/../tests/e2e/scripts/" + script;
  std::string cmd = "cd " + dir.path().string() + " && " + SHEEP_BINARY_DIR + "/sheep --headless " +
                    (scene.empty() ? "" : "--scene " + scene) + " --store s.db --script " + path + " >log.txt 2>&1";
  // std::system gives a wait status, not an exit code. -1 marks a run without a normal exit, so
  // comparing with 0 fails for that too.
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

json Load(const TempDir& dir, const std::string& file) { return json::parse(std::ifstream(dir.path() / file)); }

// The result points into STATE, which must outlive it. The first object of that name wins, and
// null means there is none.
const json* Object(const json& state, const std::string& name) {
  for (const json& o : state["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

// Without a match this returns a null json. Looking up a key in that const value throws, so a
// missing component fails the test instead of passing unnoticed.
const json& Component(const json& object, const std::string& type) {
  for (const json& c : object["components"])
    if (c["type"] == type) return c;
  // Static, because the function returns a reference that must stay valid after it ends.
  static const json none;
  return none;
}

// Used as the failure message: the assertion macros evaluate it only when the check fails.
std::string Log(const TempDir& dir) {
  std::ifstream in(dir.path() / "log.txt");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Menus, TheGameOpensOnTheMenuDivesForAnAttemptAndPausesOnTheBackKey) {
  TempDir dir;
  ASSERT_EQ(Play(dir, "", "menu_pause.json"), 0) << Log(dir);
  json paused = Load(dir, "paused.json");
  EXPECT_EQ(paused["scene"], "SampleScene");
  EXPECT_EQ(paused["timeScale"], 0);
  ASSERT_NE(Object(paused, "PausePanel"), nullptr);
  EXPECT_TRUE((*Object(paused, "PausePanel"))["active"].get<bool>());
  EXPECT_EQ(paused["settings"]["CollAttemption"], 2) << "the dive spent one of the three";
  EXPECT_EQ(paused["settings"]["SoundGame"], 1);
  json menu = Load(dir, "menu.json");
  EXPECT_EQ(menu["scene"], "Menu");
  EXPECT_EQ(menu["timeScale"], 1);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "menu.png"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "pause.png"));
}

TEST(Menus, TheKeysAndTheGamepadReachTheMenuButtons) {
  TempDir dir;
  ASSERT_EQ(Play(dir, "", "menu_keys.json"), 0) << Log(dir);
  json dive = Load(dir, "dive.json");
  EXPECT_EQ(dive["scene"], "SampleScene");
  EXPECT_EQ(dive["settings"]["CollAttemption"], 2);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "focus.png"));
}

TEST(Menus, WithNoDiveLeftTheAttemptsScreenCountsDownAndRefillsTenMinutesLater) {
  TempDir dir;
  {
    // The block destroys this Settings object before the game opens the same file.
    eng::Settings store(dir.path() / "s.db");
    store.SetInt("CollAttemption", 0);
  }
  ASSERT_EQ(Play(dir, "Advertisement", "attempts_refill.json"), 0) << Log(dir);
  json waiting = Load(dir, "waiting.json");
  EXPECT_TRUE((*Object(waiting, "Countdown"))["active"].get<bool>());
  // Ten minutes less one second. The wait's start is stored as six separate numbers, here 1 May
  // 2030, 12:00:00.
  EXPECT_EQ(Component(*Object(waiting, "Time"), "Text")["text"], "00:09:59");
  EXPECT_FALSE(Component(*Object(waiting, "Play"), "Button")["interactable"].get<bool>());
  const json& t = waiting["settings"];
  EXPECT_EQ(std::vector<int>({t["year"], t["month"], t["day"], t["hours"], t["minutes"], t["secondes"]}),
            std::vector<int>({2030, 5, 1, 12, 0, 0}));

  json refilled = Load(dir, "refilled.json");
  EXPECT_EQ(refilled["settings"]["CollAttemption"], 1);
  EXPECT_FALSE((*Object(refilled, "Countdown"))["active"].get<bool>());
  EXPECT_TRUE(Component(*Object(refilled, "Play"), "Button")["interactable"].get<bool>());
  EXPECT_EQ(Component(*Object(refilled, "Label"), "Text")["text"], "1");

  json dive = Load(dir, "dive.json");
  EXPECT_EQ(dive["scene"], "SampleScene");
  // The refill gave 1 and the dive takes it back to 0. The stored minutes go from 0 to 10, so the
  // new wait starts at 12:10.
  EXPECT_EQ(dive["settings"]["CollAttemption"], 0);
  EXPECT_EQ(dive["settings"]["minutes"], 10) << "spending the last dive restarts the wait";
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "countdown.png"));
}

}  // namespace

namespace {

TEST(Menus, TheHangarBuysAndChoosesAModelWithStoredCoinsAndTheDiveTakesIt) {
  TempDir dir;
  // Get works on the store that Open set up, and Close comes before Play starts the game on that
  // file.
  eng::Settings::Open(dir.path() / "s.db");
  eng::Settings::Get().SetInt("Coins", 450);
  eng::Settings::Close();
  ASSERT_EQ(Play(dir, "", "hangar_buy.json"), 0) << Log(dir);
  json bought = Load(dir, "bought.json");
  EXPECT_EQ(bought["scene"], "Shop");
  EXPECT_EQ(bought["settings"]["Coins"], 50) << "Medium costs 400";
  EXPECT_EQ(bought["settings"]["Medium"], "Open");
  EXPECT_EQ(bought["settings"]["Sheep"], "Medium");
  json dive = Load(dir, "dive.json");
  EXPECT_EQ(dive["scene"], "SampleScene");
  EXPECT_EQ(dive["settings"]["Sheep"], "Medium");
  // The chosen model's name serves three times: as the key marked "Open", as the value of "Sheep",
  // and as the object's name in the dive.
  const json* sub = Object(dive, "Medium");
  ASSERT_NE(sub, nullptr) << "the dive took the chosen model";
  EXPECT_EQ(Component(*sub, "PlayerControl")["Thrust"], 30);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "hangar.png"));
}

}  // namespace
