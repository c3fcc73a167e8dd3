// A small four-wheel vehicle built in code for the controller's tests: a 4 t box with its
// wheels at (±0.8, ±1.5), on flat ground unless the test builds its own.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh::vehicle_test {

inline BoxCollider* MakeGround(const Vector3& centre = {0.0f, -0.5f, 0.0f},
                               const Vector3& size = {60, 1, 60}) {
  GameObject* g = GameObject::Create("Ground");
  g->transform->SetPosition(centre);
  auto* box = g->AddComponent<BoxCollider>();
  box->SetSize(size);
  return box;
}

struct TestBus {
  GameObject* root = nullptr;
  Rigidbody* body = nullptr;
  Torv_CarControllerV3* controller = nullptr;
  std::vector<WheelCollider*> wheels;

  // `zs` are the axle positions; every axle gets a left and a right wheel. The front axle
  // (the first) steers, the others drive.
  explicit TestBus(const Vector3& position = {0.0f, 0.0f, 0.0f},
                   std::vector<float> zs = {1.5f, -1.5f}) {
    Engine::WakeDeferral together(Engine::Current());
    root = GameObject::Create("TestBus");
    root->transform->SetPosition(position);
    GameObject* chassis = GameObject::Create("Chassis", root->transform);
    chassis->transform->SetLocalPosition({0.0f, 1.3f, 0.0f});
    chassis->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 4.5f});
    body = root->AddComponent<Rigidbody>();
    body->SetMass(4000.0f);
    controller = root->AddComponent<Torv_CarControllerV3>();
    for (size_t axle = 0; axle < zs.size(); ++axle) {
      for (float x : {-0.8f, 0.8f}) {
        GameObject* node = GameObject::Create("Wheel", root->transform);
        node->transform->SetLocalPosition({x, 0.5f, zs[axle]});
        auto* col = node->AddComponent<WheelCollider>();
        col->radius = 0.4f;
        col->suspensionDistance = 0.2f;
        col->suspensionSpring.spring = 150000.0f;
        col->suspensionSpring.damper = 12000.0f;
        wheels.push_back(col);
        Torv_CarControllerV3::Wheel wheel;
        wheel.wheelCollider = col;
        wheel.steer = axle == 0;
        wheel.drive = axle != 0;
        controller->wheels.push_back(wheel);
      }
    }
  }
};

}  // namespace wh::vehicle_test
