// Console commands for scripted looks at the bus knocking props in a level: roll the bus into
// the nearest prop, send it away to a far start, and count the loose copies lying about.
#pragma once

namespace wh {

void RegisterCollisionConsoleCommands();

}  // namespace wh
