// Lights register with the render world while enabled.
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"

namespace wh {

void Light::OnEnable() {
  RenderWorld::Current().Add(this);
}
void Light::OnDisable() {
  if (auto* world = RenderWorld::Find()) world->Remove(this);
}

}  // namespace wh
