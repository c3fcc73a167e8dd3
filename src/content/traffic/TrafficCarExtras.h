// The game's own parts on every traffic car the traffic package builds: the headlight flashing
// at the player's bus ahead.
#pragma once

namespace wh {

class GameObject;

void AddTrafficCarExtras(GameObject& car);

}  // namespace wh
