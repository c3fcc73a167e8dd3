// Scripted runs read a traffic vehicle's speed, and its lane and state as its text.
#pragma once

namespace wh {

class ScriptRunner;
void RegisterTrafficScriptProbes(ScriptRunner& runner);

}  // namespace wh
