#pragma once
#include "game/core/sheep_models.h"
// The scenes too, for the code that names both.
#include "game/core/scene_names.h"

// Every key the game keeps in the stored settings.
namespace game::StoredKeys {
inline constexpr const char* CollAttemption = "CollAttemption";
inline constexpr const char* Year = "year";
inline constexpr const char* Month = "month";
inline constexpr const char* Day = "day";
inline constexpr const char* Hours = "hours";
inline constexpr const char* Minutes = "minutes";
inline constexpr const char* Secondes = "secondes";
inline constexpr const char* Coins = "Coins";
inline constexpr const char* BestDepth = "BestDepth";
inline constexpr const char* SoundGame = "SoundGame";
inline constexpr const char* Sheep = "Sheep";
inline constexpr const char* Music = "Music";
// The value of a submarine's own key once it is bought, and of an earned achievement key.
inline constexpr const char* Owned = "Open";
inline constexpr const char* Earned = "open";
// The model a store without a choice dives in: the first of the model table.
inline constexpr const char* DefaultSheep = SheepModels[0].name;
}  // namespace game::StoredKeys
