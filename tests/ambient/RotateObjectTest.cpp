// The spinner turns by a fixed amount per frame, so its speed follows the frame rate; the pitch
// copy takes another node's pitch.
#include <gtest/gtest.h>

#include <cmath>

#include "ambient/RotateObject.h"
#include "ambient/RotateWithOtherTransform.h"
#include "platform/core/Engine.h"

namespace wh {
namespace {

// Degrees turned about y in one second at `fps`, from the spinner's forward axis.
float TurnedInOneSecond(int fps) {
  Engine engine;
  auto* spinner = GameObject::Create("Fan")->AddComponent<RotateObject>();
  spinner->_rotationAxis = {0.0f, 1.0f, 0.0f};
  engine.RunFrame(1.0 / fps);  // wakes it; its first turn is in this frame
  const Vector3 start = spinner->transform->Forward();
  for (int frame = 0; frame < fps; ++frame) engine.RunFrame(1.0 / fps);
  const Vector3 end = spinner->transform->Forward();
  return std::atan2(Vector3::Cross(start, end).y, Vector3::Dot(start, end)) * 180.0f / 3.14159265f;
}

TEST(RotateObject, TurnsPerFrameNotPerSecond) {
  EXPECT_NEAR(TurnedInOneSecond(60), 60.0f, 0.01f);
  EXPECT_NEAR(TurnedInOneSecond(30), 30.0f, 0.01f);
}

TEST(RotateWithOtherTransform, CopiesTheReferencePitchAcrossAQuarterTurn) {
  Engine engine;
  GameObject* hinge = GameObject::Create("Hinge");
  hinge->transform->SetEulerAngles({25.0f, 40.0f, 0.0f});
  GameObject* part = GameObject::Create("Flap");
  part->transform->SetLocalEulerAngles({10.0f, 10.0f, 10.0f});
  part->AddComponent<RotateWithOtherTransform>()->_refRotationTarnsform = hinge->transform;
  engine.RunFrame();
  const Vector3 e = part->transform->LocalEulerAngles();
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
  EXPECT_NEAR(e.y, 90.0f, 1e-3f);
  EXPECT_NEAR(e.z, 25.0f, 1e-3f);
}

}  // namespace
}  // namespace wh
