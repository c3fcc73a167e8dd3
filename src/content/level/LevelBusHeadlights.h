// Headlight beams for a level's bus at night: two spot lights at its head lamps, so that a bus
// on an unlit country track sees the road ahead.
#pragma once

namespace wh {

class GameObject;

// Adds the beams under the bus's head lamps ("Model/Lamps/HeadLamps"); a bus without that node
// gets none. Returns how many beams it added.
int AddHeadlightBeams(GameObject* bus);

}  // namespace wh
