#pragma once
#include "game/core/sheep_models.h"

namespace game {

// The model the stored "Sheep" chooses. A store without the key gets the first model
// written into it. A name of no model (a store written by a newer build, or damaged)
// stays in the store, since only the player's own choice replaces it, and the first
// model stands in for it; REPORT logs that, naming the store.
const SheepModel& ChosenSheep(bool report);

}  // namespace game
