/*
 * On start, puts the remembered base name on the label and loads the carried inventory; the exit
 * method, registered by name, loads the dive scene.
 */
#include "game/base/base_on_show.h"

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/hud/text.h"
#include "game/base/base_transition.h"
#include "game/core/stored_keys.h"
#include "game/inventory/start_inventary.h"

namespace game {

void BaseOnShow::Start() {
  // Without an entry through a gate, or with an unnamed base, the label keeps the text it already
  // has.
  if (eng::Text* label = namebase.Get(); label && BaseTransition::transition && !BaseTransition::_base.name.empty())
    label->SetText(BaseTransition::_base.name);
  if (StartInventary* carried = MyInventary.Get()) carried->LoadInventary();
}

void BaseOnShow::ExitOutBase() { eng::Engine::Get().LoadScene(Scenes::SampleScene); }

SHEEP_COMPONENT(BaseOnShow, [](eng::TypeBuilder<BaseOnShow>& t) {
  t.Field("namebase", &BaseOnShow::namebase);
  t.Field("MyInventary", &BaseOnShow::MyInventary);
  t.Method("ExitOutBase", &BaseOnShow::ExitOutBase);
});

}  // namespace game
