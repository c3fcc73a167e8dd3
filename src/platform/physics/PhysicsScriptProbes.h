// Script-harness probes of the physics layer: `print` shows a rigid body's speed.
#pragma once

namespace wh {

class ScriptRunner;

void RegisterPhysicsScriptProbes(ScriptRunner& runner);

}  // namespace wh
