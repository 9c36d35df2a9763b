/*
 * Turns a press on an achievement picture into a line of text. The object's name is matched
 * against a fixed table, the caption found goes to the Caption text, and the release empties that
 * text again.
 */
#include "game/core/achiev_label.h"

#include <string>

#include "engine/data/type_registry.h"
#include "engine/hud/image.h"
#include "engine/hud/text.h"

namespace game {
namespace {
struct Entry {
  const char* picture;
  const char* caption;
};
// Keyed by the pictures' object names, not by the stored keys: the first row is "Crashed", while
// its achievement is stored as "Crash". A picture renamed without its row gets no caption.
constexpr Entry kCaptions[] = {
    {"Crashed", "Слишком часто попадал в аварию..."},
    {"WC", "Досрочно завершил экспедицию..."},
    {"Fly", "Хотел улететь..."},
    {"NoFuel", "Забыл заправиться..."},
    {"SpanchBob", "Вам очень рады дома..."},
    {"EatFish", "Вами позавтракали..."},
    {"BetLife", "Слишком устали..."},
    {"Kraken", "Был съеден Кракеном..."},
    {"Boom", "Сам себя подорвал..."},
    {"PeepingTom", "Много любопытничал..."},
};
}  // namespace

const char* AchievLabel::CaptionOf(const std::string& name) {
  for (const Entry& e : kCaptions)
    if (name == e.picture) return e.caption;
  return nullptr;
}

void AchievLabel::OnPointerDown(const eng::PointerEventData&) {
  eng::Image* image = GetComponent<eng::Image>();
  // AchievScreen::Awake disables the images of achievements not earned, so a press on one of those
  // stops here.
  if (!image || !image->enabled()) return;
  const char* caption = CaptionOf(name());
  if (!caption) return;
  if (eng::Text* label = Caption.Get()) label->SetText(caption);
}

void AchievLabel::OnPointerUp(const eng::PointerEventData&) {
  if (eng::Text* label = Caption.Get()) label->SetText("");
}

SHEEP_COMPONENT(AchievLabel, [](eng::TypeBuilder<AchievLabel>& t) { t.Field("Caption", &AchievLabel::Caption); });

}  // namespace game
