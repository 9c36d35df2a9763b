/*
 * Holds the speech boxes, result panels and notice band against the HUD on every shape in
 * kScreenShapes, and measures whether their labels have room for the story's texts. Lines,
 * speakers and mission names are read from the shipped data, so a longer text added there is
 * tested without touching this code. Rectangles come from the live scene, text sizes from a
 * separate offscreen render device. The last test resizes the screen during a dive and expects the
 * placement to change and come back exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/hud/text.h"
#include "engine/render/render_device.h"
#include "game/dialogue/narrow_placement.h"
#include "support/shipped_dive_fixture.h"

namespace {

using nlohmann::json;

// Every line and speaker of the shipped dialogue trees.
struct Lines {
  // One speaker entry per node that names one, so a speaker of several nodes appears several
  // times.
  std::vector<std::string> lines, speakers;
};
Lines ShippedLines() {
  Lines out;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(SHEEP_ASSETS_DIR) / "data/dialogue")) {
    // rfind with position 0 can match only at the start, which makes this a prefix test: other
    // files in the folder are skipped.
    if (e.path().filename().string().rfind("chapter", 0) != 0) continue;
    // A file that cannot be read or parsed makes json::parse throw, so a broken tree fails the
    // test instead of shortening the list.
    const json tree = json::parse(std::ifstream(e.path()));
    for (const json& node : tree["nodes"]) {
      // Nodes may lack comments or a speaker; the empty array default and the contains check let
      // them pass without an entry.
      for (const json& line : node.value("comments", json::array())) out.lines.push_back(line.get<std::string>());
      if (node.contains("speaker")) out.speakers.push_back(node["speaker"].get<std::string>());
    }
  }
  return out;
}

// The longest name of a mission of the shipped story.
std::string LongestMissionName() {
  const json scene = json::parse(std::ifstream(std::filesystem::path(SHEEP_ASSETS_DIR) / "scenes/SampleScene.json"));
  // Length is counted in UTF-8 bytes, two for each Cyrillic letter. The strict comparison keeps
  // the first of equally long names, and a scene without a MissionManager gives an empty string.
  std::string longest;
  for (const json& o : scene["objects"])
    for (const json& c : o.value("components", json::array()))
      if (c["type"] == "MissionManager")
        for (const json& chapter : c["GameStoryLine"])
          for (const json& mission : chapter["actionMissions"])
            if (mission["Name"].get<std::string>().size() > longest.size()) longest = mission["Name"];
  return longest;
}

class SpeechLayoutTest : public ShippedDiveTest {
 protected:
  // Needs an object with a RectTransform. After switching an object on or resizing the screen, run
  // a frame before asking, as the tests do.
  eng::Rect RectOf(eng::GameObject* o) { return o->GetComponent<eng::RectTransform>()->screenRect(); }
  // Whether TEXT in LABEL's font stays inside LABEL's rectangle, wrapped as the label wraps.
  bool Fits(eng::GameObject* label, const std::string& text) {
    const auto* t = label->GetComponent<eng::Text>();
    const eng::Rect r = RectOf(label);
    // A wrapping label passes its width cut to a whole number, so 412.8 wraps at 412; one that
    // does not wrap passes 0 and has to hold the text by its width alone.
    const eng::Vec2 size = text_->Text().Measure(text, t->fontSize, t->bold, t->wrap ? static_cast<int>(r.width) : 0);
    // Half a unit of slack absorbs rounding in the measured size.
    return size.x <= r.width + 0.5f && size.y <= r.height + 0.5f;
  }
  // Used for measuring text and never drawn on here, so its 8 x 8 size does not matter.
  std::unique_ptr<eng::RenderDevice> text_ = eng::RenderDevice::OpenOffscreen(8, 8);
};

// A briefing speaks of the controls while it switches them on: on every screen shape both
// speech boxes leave the controls, the dashboard, lives, coins and pause button and the
// submarine in the middle in view, and hold every line of the story.
TEST_F(SpeechLayoutTest, TheSpeechBoxesLeaveTheHudInViewAndHoldEveryLineOnEveryScreenShape) {
  const Lines shipped = ShippedLines();
  // Without this floor a wrong folder or prefix would leave nothing to measure, and the loops
  // below would pass without checking a line.
  ASSERT_GT(shipped.lines.size(), 30u);
  for (const ScreenShape& s : kScreenShapes) {
    SCOPED_TRACE(Name(s));
    OpenDive(s, 2);
    std::vector<std::pair<std::string, eng::Rect>> hud;
    for (const char* name : {"Joystick", "ActButton", "FireButton", "BagButton", "Dashboard", "Lives", "Record", "Coins",
                             "PauseButton"}) {
      eng::GameObject* piece = AnyObject("HUD", name);
      ASSERT_NE(piece, nullptr) << name;
      hud.emplace_back(name, RectOf(piece));
    }
    for (const char* name : {"NPC", "Player"}) {
      eng::GameObject* box = AnyObject("Dialogue", name);
      ASSERT_NE(box, nullptr) << name;
      // Each box is switched on by hand, because the dialogue itself may be showing the other one
      // or none.
      box->SetActive(true);
      Frames(1);
      const eng::Rect r = RectOf(box);
      EXPECT_TRUE(Inside(r, s.safe)) << name;
      EXPECT_GE(r.width, 400) << name << ": room for a line";
      const float middle = s.safe.center().y;
      // Keeps a strip of 80 units free around the middle: with the middle at 360, a box has to end
      // below 320 or begin above 400.
      EXPECT_TRUE(r.yMax() < middle - 40 || r.yMin() > middle + 40) << name << " covers the submarine";
      for (const auto& [piece, at] : hud) EXPECT_FALSE(Overlap(r, at)) << name << " covers " << piece;
      eng::GameObject* line = AnyObject("Dialogue", std::string(name) + "/Line");
      ASSERT_NE(line, nullptr);
      for (const std::string& text : shipped.lines) EXPECT_TRUE(Fits(line, text)) << name << ": " << text;
    }
    eng::GameObject* speaker = AnyObject("Dialogue", "NPC/Name");
    for (const std::string& text : shipped.speakers) EXPECT_TRUE(Fits(speaker, text)) << text;
  }
}

// The mission's result panels and the notices come up while the dialogue goes on: they
// leave the speech boxes and the controls free.
TEST_F(SpeechLayoutTest, TheResultPanelsAndTheNoticeLeaveTheSpeechBoxesAndTheControlsFree) {
  for (const ScreenShape& s : kScreenShapes) {
    SCOPED_TRACE(Name(s));
    OpenDive(s, 2);
    std::vector<eng::GameObject*> boxes{AnyObject("Dialogue", "NPC"), AnyObject("Dialogue", "Player")};
    // Both boxes and all three panels are on together, though each panel is compared with the
    // boxes and controls and not with the other panels.
    for (eng::GameObject* box : boxes) box->SetActive(true);
    for (const char* name : {"MissionFailed", "MissionComplete", "ChapterEnd"}) {
      eng::GameObject* panel = AnyObject("MissionPanels", name);
      ASSERT_NE(panel, nullptr) << name;
      panel->SetActive(true);
    }
    Frames(1);
    // The band is measured without raising a notice, since its rectangle is all that is needed.
    std::vector<std::pair<std::string, eng::GameObject*>> overlays{{"Notice", AnyObject("Notices", "Band")}};
    for (const char* name : {"MissionFailed", "MissionComplete", "ChapterEnd"})
      overlays.emplace_back(name, AnyObject("MissionPanels", name));
    for (const auto& [name, overlay] : overlays) {
      ASSERT_NE(overlay, nullptr) << name;
      const eng::Rect r = RectOf(overlay);
      EXPECT_TRUE(Inside(r, s.safe)) << name;
      for (eng::GameObject* box : boxes) EXPECT_FALSE(Overlap(r, RectOf(box))) << name << " covers " << box->name;
      for (const char* control : {"Joystick", "ActButton", "FireButton", "BagButton"})
        EXPECT_FALSE(Overlap(r, RectOf(AnyObject("HUD", control)))) << name << " covers " << control;
    }
    for (const char* notice : {"НЕТ МЕСТА В РЮКЗАКЕ", "ПОКИНУЛИ ЗОНУ ЗАДАНИЯ"})
      EXPECT_TRUE(Fits(AnyObject("Notices", "Band/Text"), notice)) << notice;
    for (const char* panel : {"MissionFailed", "MissionComplete", "ChapterEnd"}) {
      eng::GameObject* title = AnyObject("MissionPanels", std::string(panel) + "/Title");
      EXPECT_TRUE(Fits(title, title->GetComponent<eng::Text>()->text)) << panel;
    }
    // The mission name is filled in at run time, so the longest one stands for them all.
    for (const std::string& text : {std::string("Вы завершили миссию: ") + LongestMissionName(), std::string("Вы завершили эту главу")})
      EXPECT_TRUE(Fits(AnyObject("MissionPanels", "MissionComplete/Description"), text)) << text;
    for (const char* text : {"ХЗ имя то я не передал...", "Объект уничтожен!"})
      EXPECT_TRUE(Fits(AnyObject("MissionPanels", "MissionFailed/Description"), text)) << text;
  }
}

// A window dragged from a wide to a 4:3 shape and back takes each placement in turn.
TEST_F(SpeechLayoutTest, AResizedWindowMovesTheSpeechBoxAndBack) {
  // The first shape has to match the 1280 x 720 set further down, because the rectangles are
  // compared with this one.
  OpenDive(kScreenShapes[0], 2);
  eng::GameObject* npc = AnyObject("Dialogue", "NPC");
  ASSERT_TRUE(npc->activeInHierarchy());
  const eng::Rect wide = RectOf(npc);
  // Half of 720: the box lies wholly in the lower half. At 1024 x 768 the middle is 384, and the
  // box has to begin more than 40 above it.
  EXPECT_LT(wide.yMax(), 360);
  eng::Screen::SetSize(1024, 768);
  Frames(1);
  EXPECT_GT(RectOf(npc).yMin(), 384 + 40) << "above the submarine";
  eng::Screen::SetSize(1280, 720);
  Frames(1);
  // Exact equality shows that the placement depends on the current size alone and that nothing
  // adds up over resizes.
  const eng::Rect back = RectOf(npc);
  EXPECT_EQ(back.x, wide.x);
  EXPECT_EQ(back.y, wide.y);
  EXPECT_EQ(back.width, wide.width);
  EXPECT_EQ(back.height, wide.height);
}

}  // namespace
