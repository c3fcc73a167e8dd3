// The horn's own source on a level bus ("HornAs", at the front), through the game mixer's
// vehicle group, for a bus whose template brings none.
#pragma once

namespace wh {

class GameObject;

void AddBusHornSource(GameObject* bus);

}  // namespace wh
