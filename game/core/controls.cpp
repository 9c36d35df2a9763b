/*
 * Finds the action "Fire1" in the asset its base loads, and lets SetCallbacks hand the action's
 * three notifications to a single receiver.
 */
#include "game/core/controls.h"

namespace game {

Controls::Controls()
    : eng::InputActionCollection("data/input/Controls.json"),
      m_Main(asset->FindActionMap("Main", true)),
      m_Main_Fire1(m_Main->FindAction("Fire1", true)) {}

void Controls::MainActions::SetCallbacks(IMainActions* instance) const {
  if (IMainActions* previous = m_Wrapper->m_MainActionsCallbackInterface)
    for (eng::ActionNotification* n : {&Fire1().started, &Fire1().performed, &Fire1().canceled})
      *n -= eng::Bind<&IMainActions::OnFire1>(previous);
  // Recorded before the null check, so passing null also forgets the old receiver and the next
  // call has nothing to remove.
  m_Wrapper->m_MainActionsCallbackInterface = instance;
  if (!instance) return;
  for (eng::ActionNotification* n : {&Fire1().started, &Fire1().performed, &Fire1().canceled})
    *n += eng::Bind<&IMainActions::OnFire1>(instance);
}

}  // namespace game
