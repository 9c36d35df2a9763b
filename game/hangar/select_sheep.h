#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

// A model's select button in the hangar. Its image shows green with "ВЫБРАНО" while its
// model is the stored choice "Sheep", yellow with "ВЫБРАТЬ" otherwise; the caption is
// the first child's text label.
class SelectSheep : public eng::Component {
 public:
  static constexpr eng::Color kChosen{0.2980392f, 0.8196079f, 0.2156863f, 1};
  static constexpr eng::Color kNotChosen{0.9843137f, 0.772549f, 0.1921569f, 1};
  static constexpr const char* kChosenText = "ВЫБРАНО";
  static constexpr const char* kNotChosenText = "ВЫБРАТЬ";

  // The other models' select buttons.
  std::vector<eng::Ref<eng::GameObject>> notCurrentLocationButtons;
  std::string nameOfLocation;

  // Shows BUTTON (a select button) as chosen or not; an empty one is skipped.
  static void Paint(eng::GameObject* button, bool chosen);
  // Shows every button of BUTTONS as not chosen.
  static void PaintNotChosen(const std::vector<eng::Ref<eng::GameObject>>& buttons);

  // Chooses this button's model and shows it as the only chosen one.
  void SelectButton();

  void Start() override;
};

}  // namespace game
