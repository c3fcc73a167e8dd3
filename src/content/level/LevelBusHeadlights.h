// Headlight beams for a level's bus at night: two spot lights at its head lamps, so that a bus
// on an unlit country track sees the road ahead.
#pragma once

namespace wh {

class GameObject;
class Transform;

// Adds the beams under the bus's head lamps ("Model/Lamps/HeadLamps"); a bus without that node
// gets none; with `under` given the beams are moved under that node where they stand. Returns
// how many beams it added.
int AddHeadlightBeams(GameObject* bus, Transform* under = nullptr);

}  // namespace wh
