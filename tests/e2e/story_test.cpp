#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// Gives DIR an assets folder like the shipped one whose cell table keeps only the story's
// cells (at their indices, the first of the table), so the chapter plays without fish; the
// rest are links to the shipped files.
std::string StorySea(const TempDir& dir) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::canonical(SHEEP_ASSETS_DIR), sea = dir.path() / "assets";
  auto linkAllBut = [](const fs::path& from, const fs::path& to, const std::string& keep) {
    fs::create_directories(to);
    for (const fs::directory_entry& e : fs::directory_iterator(from))
      if (e.path().filename() != keep) fs::create_symlink(e.path(), to / e.path().filename());
  };
  linkAllBut(shipped, sea, "data");
  linkAllBut(shipped / "data", sea / "data", "world");
  linkAllBut(shipped / "data" / "world", sea / "data" / "world", "cell_table.json");
  json table = json::parse(std::ifstream(shipped / "data" / "world" / "cell_table.json"));
  json story = json::array();
  for (const json& cell : table["gameCell"]) {
    if (!cell.value("HaveStoryObject", false)) break;
    story.push_back(cell);
  }
  table["gameCell"] = story;
  std::ofstream(sea / "data" / "world" / "cell_table.json") << table.dump(1);
  return "--assets " + sea.string();
}

// One scripted run of the chapter per process, before the first check; every check reads
// its dumps (CMakeLists.txt runs the checks as one ctest test, so the chapter plays once).
class StoryChapter1 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const std::string script = std::string(SHEEP_ASSETS_DIR) + "/../tests/e2e/scripts/story_chapter1.json";
    const std::string cmd = "cd " + dir_->path().string() + " && " + SHEEP_BINARY_DIR +
                            "/sheep --headless --scene SampleScene --store s.db --script " + script + " " +
                            StorySea(*dir_) + " >log.txt 2>&1";
    const int status = std::system(cmd.c_str());
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(code_, 0) << std::ifstream(dir_->path() / "log.txt").rdbuf(); }

  static json Dump(const std::string& name) {
    std::ifstream in(dir_->path() / (name + ".json"));
    if (!in) return json{{"scene", ""}, {"objects", json::array()}};
    return json::parse(in);
  }
  static const json* Object(const json& state, const std::string& name, const std::string& parent = "") {
    for (const json& o : state["objects"])
      if (o["name"] == name && (parent.empty() || o["parent"] == parent)) return &o;
    return nullptr;
  }
  static const json* Component(const json* object, const std::string& type) {
    if (!object) return nullptr;
    for (const json& c : (*object)["components"])
      if (c["type"] == type) return &c;
    return nullptr;
  }
  static bool Shown(const json& state, const std::string& name, const std::string& parent = "") {
    const json* o = Object(state, name, parent);
    return o && (*o)["activeInHierarchy"].get<bool>();
  }
  static std::string Text(const json& state, const std::string& name, const std::string& parent) {
    const json* text = Component(Object(state, name, parent), "Text");
    return text ? (*text)["text"].get<std::string>() : "";
  }
  // The story line as the dump has it: chapter 0 of the mission manager.
  static json Chapter(const json& state) {
    const json* manager = Component(Object(state, "Story"), "MissionManager");
    return manager ? (*manager)["GameStoryLine"][0] : json();
  }
  // Which steps are done, mission by mission: "11 10 000 0".
  static std::string Done(const json& state) {
    std::string out;
    const json chapter = Chapter(state);
    for (const json& m : chapter["actionMissions"]) {
      if (!out.empty()) out += ' ';
      for (const json& s : m["actionOBJ"]) out += s["Deactivate"].get<bool>() ? '1' : '0';
    }
    return out;
  }
  static std::string NpcLine(const json& state) { return Shown(state, "NPC", "Dialogue") ? Text(state, "Line", "NPC") : ""; }
  static std::string Panel(const json& state, const std::string& panel) {
    return Shown(state, panel, "MissionPanels") ? Text(state, "Description", panel) : "";
  }
  static const json* Sub(const json& state) { return Object(state, "Light1"); }
  // The inventory screen is open: its panel on the screen, the dive's HUD hidden.
  static bool BagOpen(const json& state) {
    const json* panel = Component(Object(state, "Panel", "InventoryScreen"), "RectTransform");
    return panel && (*panel)["anchoredPosition"] == json::array({0, 0}) && !Shown(state, "HUD");
  }

  static TempDir* dir_;
  static int code_;
};

TempDir* StoryChapter1::dir_ = nullptr;
int StoryChapter1::code_ = -1;

// The first briefing: the harbour master's first line, and the HUD switched on piece by
// piece, the whole of it by 3 s.
TEST_F(StoryChapter1, TheBriefingSwitchesTheHudOnPieceByPiece) {
  const json first = Dump("story_briefing"), later = Dump("story_hud");
  EXPECT_EQ(NpcLine(first), "Капитан, экспедиция готова к выходу! Джойстик слева внизу — твой руль.");
  EXPECT_EQ(Text(first, "Name", "NPC"), "Начальник порта");
  EXPECT_TRUE(Shown(first, "Joystick", "HUD"));
  EXPECT_FALSE(Shown(first, "FireButton", "HUD"));
  EXPECT_FALSE(Shown(first, "Dashboard", "HUD"));
  EXPECT_EQ(Done(first), "00 00 000 0");
  for (const char* piece : {"Joystick", "ActButton", "FireButton", "Dashboard"}) EXPECT_TRUE(Shown(later, piece, "HUD")) << piece;
}

// GetThere with StopMoving: the submarine is held on the gate's point, and the dialogue
// goes on at the step's node; then the expedition's barrel dragged into the fuel grid
// completes the Employ step and the first mission. The barrel taken opens the bag by itself.
TEST_F(StoryChapter1, TheGateHoldsTheSubmarineAndTheBarrelInTheFuelGridEndsTheFirstMission) {
  const json gate = Dump("story_gate"), taken = Dump("story_barrel_taken"), barrel = Dump("story_barrel");
  EXPECT_FALSE(BagOpen(gate));
  EXPECT_TRUE(BagOpen(taken));
  EXPECT_EQ(Done(gate), "10 00 000 0");
  ASSERT_NE(Sub(gate), nullptr);
  EXPECT_NEAR((*Sub(gate))["position"][0].get<float>(), 5, 0.01f);
  EXPECT_NEAR((*Sub(gate))["position"][1].get<float>(), -7, 0.01f);
  EXPECT_EQ(NpcLine(gate), "Ворота бухты позади. Постой, послушай.");
  EXPECT_EQ(Done(barrel), "11 00 000 0");
  EXPECT_EQ(Chapter(barrel)["CurrentMission"], 1);
  EXPECT_EQ(Panel(barrel, "MissionComplete"), "Вы завершили миссию: Выход в бухту");
}

// Take: the instrument case from its story cell; Deliver: the buoy taken shows its mark,
// and dropped there out of the bag it completes the second mission.
TEST_F(StoryChapter1, TheCaseIsTakenAndTheBuoyDeliveredToItsMark) {
  const json taken = Dump("story_case"), delivered = Dump("story_buoy");
  EXPECT_EQ(Done(taken), "11 10 000 0");
  EXPECT_EQ(NpcLine(taken), "Приборы целы! Спасибо, капитан.");
  EXPECT_TRUE(BagOpen(taken)) << "the case arrives in the bag before the player's eyes";
  EXPECT_EQ(Done(delivered), "11 11 000 0");
  EXPECT_EQ(Panel(delivered, "MissionComplete"), "Вы завершили миссию: Потерянные приборы");
}

// The grotto: reached inside its mission zone, left for a moment (the warning), the
// grating broken by a torpedo, then the camera's look at the wreck and back.
TEST_F(StoryChapter1, TheGrottoItsZoneTheGratingAndTheLookAtTheWreck) {
  const json reached = Dump("story_grotto"), left = Dump("story_zone_left"), broken = Dump("story_grating");
  const json looking = Dump("story_look"), looked = Dump("story_wreck");
  EXPECT_EQ(Done(reached), "11 11 100 0");
  EXPECT_TRUE(Shown(reached, "Zone", "Grating"));
  EXPECT_TRUE(Shown(left, "Band", "Notices"));
  EXPECT_EQ(Text(left, "Text", "Band"), "ПОКИНУЛИ ЗОНУ ЗАДАНИЯ");
  EXPECT_EQ(Done(broken), "11 11 110 0");
  EXPECT_FALSE(Shown(broken, "Grating", "Story")) << "the grating is gone, its zone with it";
  const json* camera = Object(looking, "Main Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR((*camera)["position"][0].get<float>(), 240, 0.5f) << "the camera is at the wreck";
  EXPECT_EQ(Done(looked), "11 11 111 0");
  EXPECT_NEAR((*Object(looked, "Main Camera"))["position"][0].get<float>(), 197, 1.0f) << "and back at the submarine";
  EXPECT_EQ(Panel(looked, "MissionComplete"), "Вы завершили миссию: Грот");
}

// Kill: the boss motorboat shot (engine, then hull) ends the chapter.
TEST_F(StoryChapter1, TheBossSunkEndsTheChapter) {
  const json end = Dump("story_end");
  EXPECT_EQ(end["scene"], "SampleScene") << "the submarine is alive";
  EXPECT_EQ(Done(end), "11 11 111 1");
  EXPECT_TRUE(Chapter(end)["Completed"].get<bool>());
  EXPECT_EQ(Object(end, "MotorBoard"), nullptr) << "the boat is gone";
  EXPECT_EQ(Panel(end, "MissionComplete"), "Вы завершили миссию: Катер браконьеров");
  EXPECT_EQ(Panel(end, "ChapterEnd"), "Вы завершили эту главу");
}

}  // namespace
