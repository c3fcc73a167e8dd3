// What the camera's see-through aid gives a blocker, and which layers may block: the values a
// parking level hands to CamMakeObjTransparent.
#pragma once

#include <cstdint>
#include <memory>

namespace wh {

class Material;

// One shared pale, translucent material for whatever stands between the camera and the bus.
std::shared_ptr<Material> SeeThroughMaterial();
// The layers of things that can stand in the view: the ground's furniture, walls, props,
// parked and passing vehicles; never the player's bus, the ground or people.
uint32_t SeeThroughLayerMask();

}  // namespace wh
