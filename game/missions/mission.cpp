/*
 * Derives a mission's progress from its steps' done flags, recomputing it from the first step on
 * each call.
 */
#include "game/missions/mission.h"

namespace game {

void Mission::UpdateStatus() {
  for (currentActiveOBJ = 0;; ++currentActiveOBJ) {
    if (currentActiveOBJ >= static_cast<int>(actionOBJ.size())) {
      Completed = true;
      return;
    }
    // Order matters: with steps done, open, done, the index stops at 1 and the third step counts
    // only once the second is done.
    if (!actionOBJ[currentActiveOBJ].Deactivate) {
      Completed = false;
      return;
    }
  }
}

SHEEP_RECORD(Mission, [](eng::TypeBuilder<Mission>& t) {
  t.Field("Name", &Mission::Name);
  t.Field("Number", &Mission::Number);
  t.Field("Description", &Mission::Description);
  t.Field("currentDialoge", &Mission::currentDialoge);
  t.Field("StartNodeDialog", &Mission::StartNodeDialog);
  t.Field("Completed", &Mission::Completed);
  t.Field("Active", &Mission::Active);
  t.Field("currentActiveOBJ", &Mission::currentActiveOBJ);
  t.Field("actionOBJ", &Mission::actionOBJ);
});

}  // namespace game
