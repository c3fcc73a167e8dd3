// The per-bus properties of a bus template: the night headlights, the wheel spray of day and
// night and the rain on the glass for rainy levels, the outside steering wheel, and the parts
// that VehicleProperties swaps between the exterior and the interior views; and the pause.
#pragma once

#include "content/vehicles/BusLivery.h"
#include "content/vehicles/BusSettings.h"
#include "content/vehicles/BusShape.h"

namespace wh {

class GameObject;

// Needs the built model, interior and driver, and the bus's VParticleEffects.
void AddBusProperties(GameObject& bus, const BusSettings& s, const BusShape& b, const BusLivery& l);

}  // namespace wh
