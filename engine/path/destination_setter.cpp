#include "engine/path/destination_setter.h"

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/path/path_agent.h"

namespace eng {

void DestinationSetter::Update() {
  // Looked up late so that an agent added after the setter is still found.
  if (!agent_) agent_ = GetComponent<PathAgent>();
  PathAgent* agent = agent_.Get();
  if (!agent) return;
  Transform* t = target.Get();
  if (t && t->gameObject()->activeInHierarchy())
    agent->SetDestination(t->position().xy());
  else if (agent->hasDestination())
    agent->ClearDestination();
}

SHEEP_COMPONENT(DestinationSetter, [](TypeBuilder<DestinationSetter>& t) {
  t.Field("target", &DestinationSetter::target);
});

}  // namespace eng
