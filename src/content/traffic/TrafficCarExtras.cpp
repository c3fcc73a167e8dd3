// Traffic car extras: where the car looks for the bus ahead, and how wide it looks.
#include "content/traffic/TrafficCarExtras.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "vehicle/HeadLightDippers.h"

namespace wh {

void AddTrafficCarExtras(GameObject& car) {
  // The look starts at the car's nose, at the height of a bus's bumper.
  float nose = 2.0f;
  if (Transform* hull = car.transform->Find("Body/Colliders/HullCollider")) {
    if (auto* box = hull->GetComponent<BoxCollider>())
      nose = box->center().z + box->size().z * 0.5f;
  }
  GameObject* origin = GameObject::Create("PlayerCheckOrigin", car.transform);
  origin->transform->SetLocalPosition({0.0f, 1.0f, nose + 0.6f});
  auto* dippers = car.AddComponent<HeadLightDippers>();
  dippers->_playerCheckRaycastOrigin = origin->transform;
  // Its own lane and the lanes beside it: a bus ahead in the car's way or coming towards it.
  dippers->_boxSize = {8.0f, 1.5f, 1.0f};
  dippers->_layerMask = 1u << Engine::Current().GetLayers().NameToLayer("PlayerVehicle");
}

}  // namespace wh
