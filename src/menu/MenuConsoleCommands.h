// Console commands of the main menu for scripts and desktop play: grant the reward a locked
// level asked for (standing in for a watched advertisement) and list the open panels.
#pragma once

namespace wh {

void RegisterMenuConsoleCommands();

}  // namespace wh
