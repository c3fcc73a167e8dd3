// `print` shows the speed of an object's rigid body.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/ScriptRunner.h"
#include "platform/physics/PhysicsScriptProbes.h"
#include "platform/physics/PhysicsTestWorld.h"

namespace wh {
namespace {

// The speed is the length of the body's velocity: (3, 0, 4) gives sqrt(9 + 16) = 5. Gravity is off
// so that the 0.1 s wait does not add a falling part to it.
TEST(PhysicsScriptProbesTest, PrintShowsTheSpeedOfARigidBody) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  engine.Scenes().Register("Slide", [](Scene&) {
    Rigidbody* body = testing_physics::MakeBody("Puck", {0.0f, 10.0f, 0.0f}, Vector3::One(), 1.0f);
    body->SetUseGravity(false);
    body->SetVelocity({3.0f, 0.0f, 4.0f});
    GameObject::Create("Marker");
  });
  std::ostringstream out;
  ScriptRunner runner(engine, out);
  // The probes go in before the text runs, since the print lines run inside RunText.
  RegisterPhysicsScriptProbes(runner);
  const int code = runner.RunText("scene Slide\nwait 0.1\nprint Puck\nprint Marker\n");
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(code, ScriptRunner::kExitOk) << out.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("\"speed\":5.0"), std::string::npos) << text;
  // The search starts at the Marker's name, so the Puck's speed, printed before it, does not
  // count. The Marker has no rigid body and so must show no speed.
  EXPECT_EQ(text.find("\"speed\"", text.find("Marker")), std::string::npos) << text;
}

}  // namespace
}  // namespace wh
