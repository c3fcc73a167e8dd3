// Enabling forwards to the engine so OnEnable/OnDisable and the run list stay in step.
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace wh {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Engine::Current().OnComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && gameObject && gameObject->ActiveInHierarchy();
}

}  // namespace wh
