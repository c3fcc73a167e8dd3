// Registers everything the game brings to an engine: scenes in build order, console
// commands, and the script harness's extra commands and probes.
#pragma once

namespace wh {

class Engine;
class ScriptRunner;

void RegisterGameContent(Engine& engine);
void RegisterScriptExtensions(ScriptRunner& runner);

}  // namespace wh
