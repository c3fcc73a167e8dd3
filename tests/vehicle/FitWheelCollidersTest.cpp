// The set-up utility that fits wheel colliders to their wheel meshes.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

// Fits colliders on a bus assembled by hand and checks either the resulting radius and position or
// the message logged. SetUp makes an inactive bus with an empty controller, AddWheel gives it one
// wheel node, mesh and collider at a time, and each test then calls FitWheelColliders itself. The
// engine, bus and controller are shared through the fixture, so SetUp must run before AddWheel.
class FitWheelCollidersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    // Built inactive: the utility runs from the editing tools, not in play.
    bus = GameObject::Create("Bus");
    bus->SetActive(false);
    controller = bus->AddComponent<Torv_CarControllerV3>();
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // A wheel node at `position` with a mesh child of `mesh` scaled by `scale`, and a collider.
  Torv_CarControllerV3::Wheel& AddWheel(const char* name, const Vector3& position,
                                        std::shared_ptr<Mesh> mesh, const Vector3& scale) {
    // The wheel node and its collider node are siblings under the bus, and the collider is left
    // unplaced, so the position checked later has to come from the fitting.
    GameObject* node = GameObject::Create(name, bus->transform);
    node->transform->SetLocalPosition(position);
    // A null mesh leaves the node without a Tyre child, which is how the "no meshes" case is made.
    if (mesh) {
      GameObject* tyre = GameObject::Create("Tyre", node->transform);
      tyre->transform->SetLocalScale(scale);
      tyre->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    }
    GameObject* colliderNode = GameObject::Create(std::string(name) + "Collider", bus->transform);
    auto* collider = colliderNode->AddComponent<WheelCollider>();
    collider->suspensionDistance = 0.3f;
    Torv_CarControllerV3::Wheel wheel;
    wheel.wheelCollider = collider;
    wheel.wheelTransform = node->transform;
    controller->wheels.push_back(wheel);
    // The reference points into controller->wheels, so use it before adding another wheel.
    return controller->wheels.back();
  }

  Engine engine;
  GameObject* bus = nullptr;
  Torv_CarControllerV3* controller = nullptr;
};

TEST_F(FitWheelCollidersTest, CollidersSitHalfATravelAboveTheirWheelWithTheMeshRadius) {
  // A sphere of radius 0.5 stands in for a tyre: round along the vertical and forward axes.
  auto disc = MeshBuilder::Sphere(0.5f);
  // Only y and z are scaled: 0.5 × 1.1 gives the radius 0.55, while the width keeps its extent of
  // 0.5.
  AddWheel("FrontLeft", {-1.0f, 0.5f, 3.0f}, disc, {1.0f, 1.1f, 1.1f});
  LogCapture log;
  controller->FitWheelColliders();
  WheelCollider* collider = controller->wheels[0].wheelCollider.Get();
  EXPECT_NEAR(collider->radius, 0.55f, 1e-4f);
  Vector3 p = collider->transform->Position();
  EXPECT_NEAR(p.x, -1.0f, 1e-5f);
  // Half of the 0.3 suspension travel set in AddWheel is 0.15.
  EXPECT_NEAR(p.y, 0.5f + 0.15f, 1e-5f);
  EXPECT_NEAR(p.z, 3.0f, 1e-5f);
  EXPECT_TRUE(log.Lines().empty());
  auto bounds = Torv_CarControllerV3::GetScaledBounds(
      *controller->wheels[0].wheelTransform->Find("Tyre")->gameObject->GetComponent<MeshFilter>());
  EXPECT_NEAR(bounds.extents.x, 0.5f, 1e-4f);
  EXPECT_NEAR(bounds.extents.z, 0.55f, 1e-4f);
}

TEST_F(FitWheelCollidersTest, ProblemsAreLoggedPerWheelAndStopTheFitting) {
  struct Case {
    bool hasNode;
    std::shared_ptr<Mesh> mesh;
    Vector3 scale;
    LogLevel level;
    const char* text;
  };
  const Case cases[] = {
      {false, MeshBuilder::Sphere(0.5f), Vector3::One(), LogLevel::Error,
       "RR Collider: A Wheel transform is required"},
      {true, nullptr, Vector3::One(), LogLevel::Warning,
       "RR: Couldn't calculate radius. There are no meshes in the Wheel transform or its children"},
      {true, MeshBuilder::Box({0.3f, 1.0f, 0.6f}), Vector3::One(), LogLevel::Warning,
       "RR: The Wheel mesh might not be a correct wheel. The calculated radius is different along "
       "forward and "
       "vertical axis."},
  };
  for (const Case& c : cases) {
    // Each case gets a new bus with an empty wheel list, so an earlier faulty wheel cannot log
    // again; the engine stays the same.
    TearDown();
    SetUp();
    auto& wheel = AddWheel("RR", {1.0f, 0.5f, -3.0f}, c.mesh, c.scale);
    // AddWheel names the node "RRCollider"; the first expected message has a space in it.
    wheel.wheelCollider->gameObject->name = "RR Collider";
    if (!c.hasNode) wheel.wheelTransform.Reset();
    LogCapture log;
    controller->FitWheelColliders();
    EXPECT_TRUE(log.Contains(c.level, c.text)) << c.text;
  }
}

}  // namespace
}  // namespace wh
