#pragma once
#include <array>
#include <string_view>

namespace game {

// One submarine model: the stored name that chooses it, its index into the dive
// set-up's templates and the hangar's stat arrays, its thrust and the full scale of
// the speed gauge while it dives.
struct SheepModel {
  const char* name;
  int index;
  float Thrust;
  float maxSpeed;
};

// The four models, by index. The dive set-up, the stored "Sheep" key and the hangar all read this table.
inline constexpr std::array<SheepModel, 4> SheepModels = {{
    {"Light1", 0, 5, 8},
    {"Light2", 1, 13, 16},
    {"Medium", 2, 30, 12},
    {"Heavy1", 3, 40, 18},
}};

// The model stored under NAME, or null when NAME names none.
constexpr const SheepModel* FindSheepModel(std::string_view name) {
  for (const SheepModel& m : SheepModels)
    if (name == m.name) return &m;
  return nullptr;
}

// The model a store holding NAME dives in: the one NAME names, else the first, which
// stands in for a name of no model (a store written by a newer build, or damaged).
constexpr const SheepModel& SheepModelOrFirst(std::string_view name) {
  const SheepModel* m = FindSheepModel(name);
  return m ? *m : SheepModels[0];
}

}  // namespace game
