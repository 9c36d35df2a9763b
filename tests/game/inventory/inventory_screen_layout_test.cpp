/*
 * Checks the shipped inventory screen's layout by geometry, on each shape in kScreenShapes. The
 * dive is opened at that shape, the inventory is shown, and the rectangles of grids, labels and
 * buttons are collected and compared with the screen and with each other. For texts, the area the
 * letters take up is computed from the label's font size, wrapping and alignment, so an item's
 * description can be tested without showing that item.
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
#include "game/inventory/functionalities.h"
#include "support/shipped_dive_fixture.h"

namespace {

using nlohmann::json;

class InventoryScreenLayoutTest : public ShippedDiveTest {
 protected:
  void OpenInventory(const ScreenShape& s) {
    OpenDive(s, 2);
    auto* inventory = scene().FindObjectOfType<game::Functionalities>();
    ASSERT_NE(inventory, nullptr);
    inventory->ShowMyInventory(true);
    Frames(2);
  }
  eng::GameObject* Piece(const std::string& path) {
    eng::GameObject* o = AnyObject("InventoryScreen", "Panel/" + path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  eng::Rect RectOf(const std::string& path) { return Piece(path)->GetComponent<eng::RectTransform>()->screenRect(); }
  // Where TEXT lands in the label at PATH (its font, wrapping and alignment).
  eng::Rect Ink(const std::string& path, const std::string& text) {
    const auto* t = Piece(path)->GetComponent<eng::Text>();
    const eng::Rect r = RectOf(path);
    // A wrapping label passes its width as the limit for a line. Otherwise 0 is passed, and a text
    // that is too long is measured wider than its label, so Fits fails.
    const eng::Vec2 size = text_->Text().Measure(text, t->fontSize, t->bold, t->wrap ? static_cast<int>(r.width) : 0);
    const float fx = eng::HorizontalFraction(t->alignment), fy = eng::VerticalFractionFromTop(t->alignment);
    // The free space is shared out by the alignment fractions. In a label 300 wide and 40 high, a
    // text of 100 x 20 with fractions 0.5 and 0 starts 100 pixels from the left edge and has its
    // bottom 20 below the top edge.
    return {r.xMin() + (r.width - size.x) * fx, r.yMax() - size.y - (r.height - size.y) * fy, size.x, size.y};
  }
  bool Fits(const std::string& path, const std::string& text) { return Inside(Ink(path, text), RectOf(path)); }

  // Used for measuring text only; nothing is drawn on it, so 8 x 8 is enough.
  std::unique_ptr<eng::RenderDevice> text_ = eng::RenderDevice::OpenOffscreen(8, 8);
};

// On every screen shape the grids' labels read whole beside their grids, nothing of the
// screen lies over another, and the item description holds the title, rarity and text of
// every item of the game.
TEST_F(InventoryScreenLayoutTest, LabelsGridsAndTheDescriptionReadWholeOnEveryScreenShape) {
  std::vector<json> items;
  for (const auto& e : std::filesystem::directory_iterator(Shipped("data/items")))
    items.push_back(json::parse(std::ifstream(e.path())));
  // Keeps the item checks from passing on an empty or nearly empty folder.
  ASSERT_GE(items.size(), 7u);
  for (const ScreenShape& s : kScreenShapes) {
    SCOPED_TRACE(Name(s));
    OpenInventory(s);
    const eng::Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    std::vector<std::pair<std::string, eng::Rect>> pieces;
    for (const char* grid : {"Main", "FuelGrid", "AmmoGrid"}) {
      const std::string label = std::string(grid) + "/Label";
      const std::string text = Piece(label)->GetComponent<eng::Text>()->text;
      EXPECT_TRUE(Fits(label, text)) << text;
      // The label counts with its letters' area, not its whole rectangle, which may reach over a
      // neighbour without harm.
      pieces.emplace_back(label, Ink(label, text));
      pieces.emplace_back(grid, RectOf(grid));
    }
    pieces.emplace_back("Description", RectOf("Description"));
    pieces.emplace_back("Close", RectOf("Close"));
    for (const char* line : {"Title", "Hint"}) {
      const std::string text = Piece(line)->GetComponent<eng::Text>()->text;
      EXPECT_TRUE(Fits(line, text)) << text;
      pieces.emplace_back(line, Ink(line, text));
    }
    eng::GameObject* pause = AnyObject("HUD", "PauseButton");
    ASSERT_NE(pause, nullptr);
    if (pause->activeInHierarchy()) pieces.emplace_back("PauseButton", pause->GetComponent<eng::RectTransform>()->screenRect());
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_TRUE(Inside(pieces[i].second, screen)) << pieces[i].first;
      // Starting at i + 1 compares each pair once and never a piece with itself; without the pause
      // button the 10 pieces make 45 pairs.
      for (size_t j = i + 1; j < pieces.size(); ++j)
        EXPECT_FALSE(Overlap(pieces[i].second, pieces[j].second)) << pieces[i].first << " and " << pieces[j].first;
    }
    EXPECT_GE(RectOf("Description").width, 300) << "room for a description";
    for (const json& item : items) {
      EXPECT_TRUE(Fits("Description/ItemTitle", item["itemName"])) << item["itemName"];
      EXPECT_TRUE(Fits("Description/ItemRarity", item["rarity"])) << item["rarity"];
      EXPECT_TRUE(Fits("Description/ItemBody", item["itemDescription"])) << item["itemDescription"];
    }
  }
}

}  // namespace
