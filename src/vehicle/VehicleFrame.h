// The vehicle frame: where the front and rear axles are and how wide they are, in the bus's own
// coordinates. The centre of mass and the front/rear split of every force are derived from it.
#pragma once

#include <span>

#include "platform/core/Vector3.h"

namespace wh {

struct VehicleFrame {
  float frontPosition = 0.0f;
  float rearPosition = 0.0f;
  float baseHeight = 0.0f;
  float frontWidth = 0.0f;
  float rearWidth = 0.0f;
  float middlePoint = 0.0f;

  // From the wheel centres in bus coordinates. Wheels at or ahead of the mean forward
  // coordinate are front wheels; with no rear wheel the rear values equal the front ones.
  static VehicleFrame FromWheelPositions(std::span<const Vector3> localCentres);
};

}  // namespace wh
