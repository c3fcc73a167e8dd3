// A camera rig beside a stand-in bus, built in code for the camera tests: a bus root with a
// camera height node, and the rig (inactive until Activate) with its camera on its first child.
#pragma once

#include <gtest/gtest.h>

#include "camera/Torv_Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace wh::testing_camera {

class CameraRigFixture : public ::testing::Test {
 protected:
  using Mode = Torv_Camera::Mode;

  void SetUp() override {
    bus = GameObject::Create("Bus")->transform;
    heightNode = GameObject::Create("CamTargetY", bus)->transform;
    heightNode->SetLocalPosition({0.0f, 1.0f, 0.0f});
    GameObject* rigObject = GameObject::Create("CameraRig");
    rigObject->SetActive(false);
    rig = rigObject->AddComponent<Torv_Camera>();
    camera = GameObject::Create("Main Camera", rigObject->transform)->AddComponent<Camera>();
  }

  // What the level manager does when it spawns the bus.
  void Activate() {
    rig->orgTarget = bus;
    rig->target = bus;
    rig->targetY = heightNode;
    rig->gameObject->SetActive(true);
  }

  void Press(Key key) {
    engine.GetInput().PressKey(key);
    engine.RunFrame();
    engine.GetInput().ReleaseKey(key);
    engine.RunFrame();
  }

  Engine engine;
  Transform* bus = nullptr;
  Transform* heightNode = nullptr;
  Torv_Camera* rig = nullptr;
  Camera* camera = nullptr;
};

}  // namespace wh::testing_camera
