#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/hud/picture.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

struct SheepModel;

// The hangar's stats panel: the chosen model's picture, power ("кВт"), speed ("уз"),
// efficiency ("%") and weapons. The arrays run by model index.
class ShowSheepMenu : public eng::Component {
 public:
  std::vector<eng::Picture> ImageSheep;
  eng::Ref<eng::Image> SheepPhoto;
  eng::Ref<eng::Text> T_Power;
  eng::Ref<eng::Text> T_Speed;
  eng::Ref<eng::Text> T_Effectivity;
  eng::Ref<eng::Text> T_Force;
  eng::Ref<eng::Text> T_Force2;
  std::vector<float> Power;
  std::vector<float> Speed;
  std::vector<float> Effectivity;

  // A stat as the panel prints it: the shortest general form, "12" or "2.5".
  static std::string Format(float value);

  // Shows the stored choice; the hangar's select and buy buttons call it after choosing.
  void ShowChosen();

  void Awake() override;

 private:
  void Show(const SheepModel& model);
};

}  // namespace game
