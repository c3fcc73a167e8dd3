// The inside of a bus: floor with wheel boxes and the door stairs, passenger seats (each with a
// seat node a passenger takes), the driver's cab with seat, steering wheel and dashboard with a
// speedometer needle, the walls seen only from inside, and the nodes the passengers and the
// cameras use: entrance, the path in from the door, the driver's views and the camera targets.
#pragma once

#include "content/vehicles/BusLivery.h"
#include "content/vehicles/BusSettings.h"
#include "content/vehicles/BusShape.h"

namespace wh {

class Transform;

// Builds "Interior" (with "Seats", "Cab", "DriverView", "DriverView2nd" and "Shell") and the
// passenger and camera nodes under `root`.
void BuildBusInterior(Transform* root, const BusSettings& settings, const BusShape& shape,
                      const BusLivery& livery);

}  // namespace wh
