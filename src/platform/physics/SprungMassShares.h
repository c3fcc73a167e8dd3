// How a body's weight divides among its wheels, from the wheels' positions and the centre of
// mass alone, so it can be worked out before the wheels ever touch the ground.
#pragma once

#include <cstddef>

#include "platform/core/Vector3.h"

namespace wh {

// Writes each wheel's share of `bodyMass` into `shares`: the shares add up to the mass and balance
// about `centerOfMass` in the body's ground plane (x, z). Of all such shares it takes the one
// closest to an even split (minimum-norm least squares); degenerate layouts (wheels in a line)
// drop the direction they cannot balance. Positions are in the body's frame. Wheels past the
// 64th get no share.
void SprungMassShares(float bodyMass, const Vector3& centerOfMass, const Vector3* wheelPositions,
                      size_t count, float* shares);

}  // namespace wh
