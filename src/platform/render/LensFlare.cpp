// Flares register with the render world while enabled.
#include "platform/render/LensFlare.h"

#include "platform/render/RenderWorld.h"

namespace wh {

std::unique_ptr<Component> LensFlare::Clone() const {
  auto copy = std::make_unique<LensFlare>();
  copy->brightness = brightness;
  copy->color = color;
  copy->size = size;
  copy->SetEnabled(IsEnabled());
  return copy;
}

void LensFlare::OnEnable() {
  RenderWorld::Current().Add(this);
}
void LensFlare::OnDisable() {
  if (auto* world = RenderWorld::Find()) world->Remove(this);
}

}  // namespace wh
