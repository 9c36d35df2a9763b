/*
 * Loads the input map "Main" with its three actions and passes their notifications to one receiver
 * at a time. The constructor resolves the map and the actions once. SetCallbacks then swaps
 * receivers, and the current one is kept in the wrapper, not in the MainActions view.
 */
#include "game/core/_controls.h"

namespace game {

// Each step needs the one before: the base loads the asset, the map comes from the asset, the
// actions from the map. Members are initialised in declaration order, so m_Main must stay declared
// ahead of its actions.
_Controls::_Controls()
    : eng::InputActionCollection("data/input/_Controls.json"),
      m_Main(asset->FindActionMap("Main", true)),
      m_Main_Fire1(m_Main->FindAction("Fire1", true)),
      m_Main_PlayerAction(m_Main->FindAction("PlayerAction", true)),
      m_Main_Escape(m_Main->FindAction("Escape", true)) {}

void _Controls::MainActions::SetCallbacks(IMainActions* instance) const {
  // The old receiver's handlers come off first; otherwise it would go on being called after it was
  // replaced.
  if (IMainActions* previous = m_Wrapper->m_MainActionsCallbackInterface) {
    for (eng::ActionNotification* n : {&Fire1().started, &Fire1().performed, &Fire1().canceled})
      *n -= eng::Bind<&IMainActions::OnFire1>(previous);
    for (eng::ActionNotification* n : {&PlayerAction().started, &PlayerAction().performed, &PlayerAction().canceled})
      *n -= eng::Bind<&IMainActions::OnPlayerAction>(previous);
    for (eng::ActionNotification* n : {&Escape().started, &Escape().performed, &Escape().canceled})
      *n -= eng::Bind<&IMainActions::OnEscape>(previous);
  }
  m_Wrapper->m_MainActionsCallbackInterface = instance;
  if (!instance) return;
  for (eng::ActionNotification* n : {&Fire1().started, &Fire1().performed, &Fire1().canceled})
    *n += eng::Bind<&IMainActions::OnFire1>(instance);
  for (eng::ActionNotification* n : {&PlayerAction().started, &PlayerAction().performed, &PlayerAction().canceled})
    *n += eng::Bind<&IMainActions::OnPlayerAction>(instance);
  for (eng::ActionNotification* n : {&Escape().started, &Escape().performed, &Escape().canceled})
    *n += eng::Bind<&IMainActions::OnEscape>(instance);
}

}  // namespace game
