// Puts the collision checks on a level bus: the contact hub and the prop knocker on its root,
// the near-obstacle zone around it and the traffic clearer ahead of it (switched off until an
// approach or a reset switches it on).
#pragma once

namespace wh {

class GameObject;

void AddBusCollisionChecks(GameObject& bus);

}  // namespace wh
