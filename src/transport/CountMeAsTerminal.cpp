/*
 * Reports one stop to the level through the manager's link; without either, nothing is counted.
 */
#include "transport/CountMeAsTerminal.h"

#include "transport/BusTerminalManager.h"

namespace wh {

void CountMeAsTerminal::Start() {
  BusTerminalManager* manager = BusTerminalManager::Instance();
  if (manager && manager->links.updateTotalTerminals) manager->links.updateTotalTerminals(1);
}

}  // namespace wh
