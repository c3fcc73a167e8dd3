// The outside of a bus: body with rounded ends and wheel arches, windscreen and side windows
// with pillars, livery stripe, bumpers, mirrors, lamps and destination signs. Static parts of
// one material are merged into one mesh, so a bus draws in a handful of calls.
#pragma once

#include "content/vehicles/BusLivery.h"
#include "content/vehicles/BusSettings.h"
#include "content/vehicles/BusShape.h"

namespace wh {

class Transform;

// Builds the "Model" node (the parts hidden in the interior views) and the "Lamps" node under
// `root`; returns the model node.
Transform* BuildBusExterior(Transform* root, const BusSettings& settings, const BusShape& shape,
                            const BusLivery& livery);
// A tyre with its rim and hub, centred on the wheel node, axis along x.
void BuildWheelLook(Transform* wheel, float radius, float side, const BusLivery& livery);

}  // namespace wh
