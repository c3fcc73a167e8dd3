// Developer-console commands of a pick-and-drop level's stops, for scripted runs: put the bus
// at the current stop, board its waiting passengers, and check how many are seated.
#pragma once

namespace wh {

void RegisterTransportConsoleCommands();
void UnregisterTransportConsoleCommands();

}  // namespace wh
