// The speed probe: the length of the velocity of the object's own rigid body, in m/s.
#include "platform/physics/PhysicsScriptProbes.h"

#include "platform/core/GameObject.h"
#include "platform/core/ScriptRunner.h"
#include "platform/physics/Rigidbody.h"

namespace wh {

void RegisterPhysicsScriptProbes(ScriptRunner& runner) {
  runner.AddProbe([](GameObject& object, ScriptProbe& probe) {
    if (probe.speed) return;
    if (auto* body = object.GetComponent<Rigidbody>()) probe.speed = body->velocity().Magnitude();
  });
}

}  // namespace wh
