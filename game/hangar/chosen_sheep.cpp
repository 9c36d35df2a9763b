/*
 * Turns the stored submarine name into a model of the table, first writing the default name into a
 * store that has none.
 */
#include "game/hangar/chosen_sheep.h"

#include "engine/core/log.h"
#include "engine/store/settings.h"
#include "game/core/stored_keys.h"

namespace game {

const SheepModel& ChosenSheep(bool report) {
  eng::Settings& store = eng::Settings::Get();
  if (!store.HasKey(StoredKeys::Sheep)) store.SetString(StoredKeys::Sheep, StoredKeys::DefaultSheep);
  const std::string stored = store.GetString(StoredKeys::Sheep);
  const SheepModel& model = SheepModelOrFirst(stored);
  // A differing name is the sign that SheepModelOrFirst fell back; a valid stored name equals its
  // model's name and logs nothing.
  if (report && stored != model.name)
    eng::Log::Error(store.Path().string() + ": the stored submarine \"" + std::string(StoredKeys::Sheep) + "\" = '" +
                    stored + "' is not a model; " + model.name + " stands in for it until a submarine is chosen");
  return model;
}

}  // namespace game
