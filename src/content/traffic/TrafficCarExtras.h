// The game's own parts on every traffic car the traffic package builds: the headlight flashing
// at the player's bus ahead, the livery (and a bike's rider) picked each time the car joins the
// traffic, and the engine's sound.
#pragma once

namespace wh {

class GameObject;

void AddTrafficCarExtras(GameObject& car);

}  // namespace wh
