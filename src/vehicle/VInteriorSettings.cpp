// The bus's size for the cameras, from the bounds of its renderers.
#include "vehicle/VInteriorSettings.h"

#include <vector>

#include "platform/core/Geometry.h"
#include "platform/render/Renderer.h"

namespace wh {

void VInteriorSettings::Awake() {
  // The box starts as a point at the bus's own position, so it always holds it.
  Bounds box(transform->Position(), Vector3::Zero());
  std::vector<Renderer*> renderers;
  gameObject->GetComponentsInChildren<Renderer>(renderers, /*includeInactive=*/true);
  for (const Renderer* r : renderers) box.Encapsulate(r->WorldBounds());
  const Vector3 size = box.Size();
  targetDiameter_ = (size.x + size.y + size.z) / 3.0f;
}

}  // namespace wh
