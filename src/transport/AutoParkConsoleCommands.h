// Console commands that drive the bus into the current stop and check that the stop approach
// brought it to rest in the bay, for scripted runs.
#pragma once

namespace wh {

void RegisterAutoParkConsoleCommands();
void UnregisterAutoParkConsoleCommands();

}  // namespace wh
