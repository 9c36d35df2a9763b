/*
 * Raises OnImportantNotification on the event bus and reads back the notice band's text, colour
 * and visibility as frames run. The scene holds nothing but the notice template, and time is
 * counted in frames of 0.05 s, so 0.9 s of blinking is 18 frames. The last test loads a scene of
 * its own to check that a result panel's label references resolve.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/data_asset.h"
#include "engine/events/event_bus.h"
#include "engine/hud/image.h"
#include "engine/hud/text.h"
#include "game/dialogue/notification_message.h"
#include "game/dialogue/plot_panels.h"
#include "support/engine_fixture.h"

namespace {

// Compared exactly with the text's colour, so these must equal the two colours the notice blinks
// in.
const eng::Color kFirst{1, 0.85f, 0.25f, 1}, kSecond{1, 0.35f, 0.3f, 1};

// The game's notice band (templates/dialogue/notice.json) on its own, stepped in frames of 0.05 s.
class NotificationMessageTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The bus is shared by the whole process, so it is reset on both sides of a test to keep
    // listeners from one scene out of the next.
    eng::EventBus::Reset();
    for (const char* part : {"data/events.json", "templates/dialogue", "art/hud"}) CopyAsset(part);
    Forget();
    WriteAsset("scenes/Notice.json", R"({"objects": [{"template": "templates/dialogue/notice.json"}]})");
    engine().LoadSceneNow("Notice");
    Step();
  }
  void TearDown() override {
    EngineTest::TearDown();
    eng::EventBus::Reset();
    Forget();
  }
  void Step(int frames = 1) { engine().RunFrames(frames, 0.05); }
  static void Notify(const std::string& message) {
    auto e = eng::EventBus::CreateEvent("OnImportantNotification");
    eng::EventBus::Trigger(e->SetString("message", message));
  }
  // Null stands for a hidden notice: the lookup finds no text object until a notice brings it up.
  eng::Text* Line() {
    eng::GameObject* o = scene().Find("Notices/Band/Text");
    return o ? o->GetComponent<eng::Text>() : nullptr;
  }
  bool BandShown() { return scene().Find("Notices/Band")->GetComponent<eng::Image>()->enabled(); }
};

TEST_F(NotificationMessageTest, ANoticeBlinksThreeTimesAndGoesAfterNineTenthsOfASecond) {
  EXPECT_EQ(Line(), nullptr) << "hidden until a notice comes";
  EXPECT_FALSE(BandShown());
  Notify("НЕТ МЕСТА В РЮКЗАКЕ");
  ASSERT_NE(Line(), nullptr);
  EXPECT_TRUE(BandShown());
  EXPECT_EQ(Line()->text, "НЕТ МЕСТА В РЮКЗАКЕ");
  // 0.15 s of each colour, three times: sampled in the middle of each half.
  std::vector<eng::Color> seen;
  // This one frame moves the samples off the colour changes: they fall at 0.05, 0.20, 0.35, 0.50,
  // 0.65 and 0.80 s, one in each 0.15 s half. The loop's last three frames end at 0.95 s, past the
  // end of the blinking.
  Step(1);
  for (int i = 0; i < 6; ++i) {
    seen.push_back(Line()->color);
    Step(3);
  }
  EXPECT_EQ(seen, (std::vector<eng::Color>{kFirst, kSecond, kFirst, kSecond, kFirst, kSecond}));
  EXPECT_EQ(Line(), nullptr) << "gone after 0.9 s";
  EXPECT_FALSE(BandShown());
}

TEST_F(NotificationMessageTest, ASecondNoticeReplacesTheTextAndGoesWhenTheFirstEnds) {
  Notify("ПЕРВОЕ");
  Step(10);
  Notify("ПОКИНУЛИ ЗОНУ ЗАДАНИЯ");
  EXPECT_EQ(Line()->text, "ПОКИНУЛИ ЗОНУ ЗАДАНИЯ") << "at once";
  // 10 + 7 frames make 0.85 s and two more make 0.95 s. If the second notice restarted the
  // blinking, its text would stay until 1.4 s.
  Step(7);
  ASSERT_NE(Line(), nullptr) << "0.85 s after the first";
  Step(2);
  EXPECT_EQ(Line(), nullptr) << "hidden 0.4 s after the second, when the first notice's blinking ends";
}

TEST_F(NotificationMessageTest, WithoutItsTextOrBackdropNothingIsShown) {
  auto* notice = scene().Find("Notices")->GetComponent<game::NotificationMessage>();
  notice->canva = nullptr;
  Notify("НЕТ МЕСТА В РЮКЗАКЕ");
  EXPECT_EQ(Line(), nullptr);
  // No message is set on this event, so its text has to come from the event's definition in
  // data/events.json.
  auto e = eng::EventBus::CreateEvent("OnImportantNotification");
  notice->canva = scene().Find("Notices/Band")->GetComponent<eng::Image>();
  eng::EventBus::Trigger(*e);
  ASSERT_NE(Line(), nullptr) << "a notice without a message shows the declared default";
  EXPECT_EQ(Line()->text, "");
}

TEST_F(NotificationMessageTest, AResultPanelNamesItsTwoLabels) {
  // A reference starts at an object's id and goes on by child name: "failed/Title" is the child
  // Title of the object with the id "failed", whose own name is "Failed".
  WriteAsset("scenes/Panel.json", R"({"objects": [
    {"name": "Failed", "components": [{"type": "PlotPanels", "TitleName": "failed/Title", "Description": "failed/Body"}],
     "id": "failed", "children": [
       {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"name": "Body", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})");
  engine().LoadSceneNow("Panel");
  auto* panel = scene().Find("Failed")->GetComponent<game::PlotPanels>();
  EXPECT_EQ(panel->TitleName->gameObject()->name, "Title");
  EXPECT_EQ(panel->Description->gameObject()->name, "Body");
}

}  // namespace
