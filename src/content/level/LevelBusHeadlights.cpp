#include "content/level/LevelBusHeadlights.h"

#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace wh {

int AddHeadlightBeams(GameObject* bus, Transform* under) {
  if (!bus) return 0;
  Transform* lamps = bus->transform->Find("Model/Lamps/HeadLamps");
  MeshFilter* filter = lamps ? lamps->gameObject->GetComponent<MeshFilter>() : nullptr;
  if (!filter || !filter->mesh) return 0;
  // The lamp mesh holds both lamps: its bounds' ends are the lamps' outer edges, its front face
  // the glass the beams leave through.
  const Bounds b = filter->mesh->GetBounds();
  const float inset = 0.2f;
  int made = 0;
  for (float side : {-1.0f, 1.0f}) {
    GameObject* beam = GameObject::Create(side < 0 ? "BeamLeft" : "BeamRight", lamps);
    beam->transform->SetLocalPosition(
        {b.center.x + side * (b.extents.x - inset), b.center.y, b.center.z + b.extents.z + 0.05f});
    // Dipped a little, so the pool lies on the road a few bus lengths ahead.
    beam->transform->SetLocalEulerAngles({7.0f, 0.0f, 0.0f});
    auto* light = beam->AddComponent<Light>();
    light->type = Light::Type::Spot;
    light->color = {1.0f, 0.95f, 0.85f};
    light->range = 45.0f;
    light->spotAngle = 55.0f;
    light->intensity = 3.0f;
    if (under) beam->transform->SetParent(under, true);
    ++made;
  }
  return made;
}

}  // namespace wh
