#pragma once
#include "engine/input/input_action_collection.h"

namespace game {

// The older form of the map "Main", with "Fire1" alone, built from
// data/input/Controls.json. No component makes it; _Controls took its place.
class Controls : public eng::InputActionCollection {
 public:
  class IMainActions {
   public:
    virtual ~IMainActions() = default;
    virtual void OnFire1(const eng::CallbackContext& context) = 0;
  };

  // A view of the map "Main"; holds nothing but its wrapper.
  class MainActions {
   public:
    explicit MainActions(Controls& wrapper) : m_Wrapper(&wrapper) {}
    eng::InputAction& Fire1() const { return *m_Wrapper->m_Main_Fire1; }
    eng::InputActionMap& Get() const { return *m_Wrapper->m_Main; }
    void Enable() const { Get().Enable(); }
    void Disable() const { Get().Disable(); }
    bool enabled() const { return Get().enabled(); }
    operator eng::InputActionMap&() const { return Get(); }
    // Takes the previous receiver's handlers off the three notifications of "Fire1"
    // and puts INSTANCE's on (none when INSTANCE is null).
    void SetCallbacks(IMainActions* instance) const;

   private:
    Controls* m_Wrapper;
  };

  // Throws DataError when the definition lacks the map or its action.
  Controls();

  MainActions Main() { return MainActions(*this); }
  // The scheme "New control scheme"; its index is looked up on first use.
  const eng::InputControlScheme& NewcontrolschemeScheme() {
    return ControlScheme("New control scheme", m_NewcontrolschemeSchemeIndex);
  }

 private:
  eng::InputActionMap* m_Main;
  IMainActions* m_MainActionsCallbackInterface = nullptr;
  eng::InputAction* m_Main_Fire1;
  int m_NewcontrolschemeSchemeIndex = -1;
};

}  // namespace game
