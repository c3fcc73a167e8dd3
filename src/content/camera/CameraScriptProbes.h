// Lets scripted runs read a camera rig: `print` and `expect-text` on the rig's object give its
// mode and the view number of the change-camera button, e.g. "MouseOrbit 2".
#pragma once

namespace wh {

class ScriptRunner;

void RegisterCameraScriptProbes(ScriptRunner& runner);

}  // namespace wh
