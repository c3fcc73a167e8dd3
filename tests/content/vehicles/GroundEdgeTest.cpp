// The wall along a driving ground's edge: a bus driven flat out at it, straight or at an angle,
// stays on the ground inside.
#include <gtest/gtest.h>

#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/GroundEdge.h"
#include "content/vehicles/VehicleTestTrackScene.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

TEST(GroundEdgeTest, ABusDrivenFlatOutAtTheEdgeStaysOnTheGround) {
  Log::SetConsoleEnabled(false);
  for (float heading : {0.0f, 90.0f, 180.0f, 270.0f, 30.0f, 225.0f}) {
    Engine engine;
    BuildFlatGround(-100.0f, 100.0f, -100.0f, 100.0f);
    BuildGroundEdge(nullptr, -100.0f, 100.0f, -100.0f, 100.0f);
    GameObject* bus = engine.Instantiate(BusPrefab("CityBus"), Vector3::Zero(),
                                         Quaternion::Euler(0.0f, heading, 0.0f));
    auto* controller = bus->GetComponent<Torv_CarControllerV3>();
    controller->throttleInput = 1.0f;
    engine.RunFor(30.0);  // reaches the wall at about 20 m/s and keeps pushing
    const Vector3 p = bus->GetComponent<Rigidbody>()->position();
    EXPECT_LT(Mathf::Max(Mathf::Abs(p.x), Mathf::Abs(p.z)), 99.0f) << "heading " << heading;
    EXPECT_GT(p.y, -0.5f) << "heading " << heading;
  }
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace wh
