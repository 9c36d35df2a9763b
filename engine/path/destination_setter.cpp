#include "engine/path/destination_setter.h"

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/path/path_agent.h"

namespace eng {

void DestinationSetter::Awake() { agent_ = GetComponent<PathAgent>(); }

void DestinationSetter::Update() {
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
