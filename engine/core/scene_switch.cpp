/*
 * Passes scene changes requested by method name on to the engine, putting the current scene's name
 * for an empty one.
 */
#include "engine/core/scene_switch.h"

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"

namespace eng {

void SceneSwitch::LoadScene(const std::string& name) {
  Engine& engine = Engine::Get();
  engine.LoadScene(name.empty() ? engine.scene().name() : name);
}

SHEEP_COMPONENT(SceneSwitch, [](TypeBuilder<SceneSwitch>& t) { t.Method("LoadScene", &SceneSwitch::LoadScene); });

}  // namespace eng
