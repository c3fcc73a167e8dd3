#include "content/level/BusCollisionChecks.h"

#include "parking/CollisionChecker.h"
#include "parking/ObstacleDestroyer.h"
#include "parking/RedLineCheckCollider.h"
#include "parking/TrafficRemover.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "transport/AutoParkMe.h"

namespace wh {

namespace {

// Width, height and length of the bus's body (its upper box), or a city bus's when it has none.
Vector3 BodySize(GameObject& bus) {
  Transform* upper = bus.transform->Find("Body/Upper");
  BoxCollider* box = upper ? upper->gameObject->GetComponent<BoxCollider>() : nullptr;
  if (!box) return {2.5f, 3.2f, 12.0f};
  const float top = upper->LocalPosition().y + box->size().y * 0.5f;
  return {box->size().x, top, box->size().z};
}

// A trigger box that rides the bus on a kinematic body of its own, so what enters it is
// reported to the zone alone and not to the bus's contact hub as well.
GameObject* AddZone(GameObject& bus, const char* name, const Vector3& centre, const Vector3& size) {
  GameObject* zone = GameObject::Create(name, bus.transform);
  // Queries (the traffic's forward casts, the camera's pull-in) look past it.
  zone->layer = Engine::Current().GetLayers().NameToLayer("Ignore Raycast");
  zone->transform->SetLocalPosition(centre);
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(true);
  auto* body = zone->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  return zone;
}

}  // namespace

void AddBusCollisionChecks(GameObject& bus) {
  Engine::WakeDeferral building(Engine::Current());
  bus.AddComponent<ObstacleDestroyer>();
  bus.AddComponent<CollisionChecker>();
  const Vector3 body = BodySize(bus);
  // The warning zone reaches a metre beyond the body all round, from kerb height up.
  constexpr float kMargin = 1.0f, kKerb = 0.4f;
  const float zoneHeight = body.y - kKerb;
  AddZone(bus, "RedLineCheck", {0.0f, kKerb + zoneHeight * 0.5f, 0.0f},
          {body.x + 2 * kMargin, zoneHeight, body.z + 2 * kMargin})
      ->AddComponent<RedLineCheckCollider>();
  // The traffic clearer covers one car length and a half in front of the bumper.
  constexpr float kReach = 8.0f;
  GameObject* remover = AddZone(bus, "TrafficRemover", {0.0f, 1.5f, (body.z + kReach) * 0.5f},
                                {body.x + 1.0f, 3.0f, kReach});
  remover->AddComponent<TrafficRemover>();
  remover->SetActive(false);
  if (auto* autoPark = bus.GetComponent<AutoParkMe>()) autoPark->trafficRemover = remover;
}

}  // namespace wh
