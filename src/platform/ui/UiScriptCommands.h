// Script commands that drive the interface through the same pointer routing as a real
// device (pointer-down, pointer-up, click, drag), and a probe for texts and fill amounts.
#pragma once

namespace wh {

class ScriptRunner;

void RegisterUiScriptExtensions(ScriptRunner& runner);

}  // namespace wh
