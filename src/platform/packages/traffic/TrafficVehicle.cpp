// A traffic car struck by anything but traffic stops and waits (traffic among itself never
// touches; the simulation keeps it apart).
#include "platform/packages/traffic/TrafficVehicle.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "platform/physics/Collision.h"

namespace wh {

void TrafficVehicle::OnCollisionEnter(const Collision& collision) {
  int trafficLayer = Engine::Current().GetLayers().NameToLayer("Traffic");
  if (!manager || !collision.gameObject || collision.gameObject->layer == trafficLayer) return;
  manager->ReportHit(slot);
}

}  // namespace wh
