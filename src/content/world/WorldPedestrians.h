// The pedestrians of a driving world: the spawner with the world's scene values, the node
// network along its walkways and crossings, the marker below its ground, and the pedestrian
// templates the spawner's pool is made from.
#pragma once

#include <cstdint>

#include "content/world/WorldLayout.h"
#include "platform/core/Prefab.h"

namespace wh {

class GameObject;
class Transform;

// One walking person: a figure on the "Human" layer with a trigger body the bus can strike,
// the package's walker on its own feet, and the checks that take it away
// when the bus has left it behind or it has fallen through the ground.
// `groundLayers`: what its feet stand on.
Prefab PedestrianTemplate(uint32_t groundLayers);

// The "Pedestrians" object (inactive; the driving-mode manager wakes it once the bus is out).
GameObject* BuildWorldPedestrians(Transform* parent, const WorldLayout& world);

}  // namespace wh
