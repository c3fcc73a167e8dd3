// Where a bus's parts go, worked out once from its settings: the floor, the window band, the
// door opening and the driver's place. The model, the door and the interior all read it.
#pragma once

#include "content/vehicles/BusSettings.h"

namespace wh {

struct BusShape {
  float length = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float bottom = 0.0f;   // underside of the body (the ground clearance)
  float archTop = 0.0f;  // top of the wheel arches
  float floorY = 0.0f;   // the passengers' floor
  float windowBottom = 0.0f;
  float windowTop = 0.0f;
  float doorZ = 0.0f;      // centre of the front door, on the right side
  float doorWidth = 1.2f;  // both leaves together
  float doorTop = 0.0f;
  float front = 0.0f;     // +z end of the body
  float rear = 0.0f;      // -z end
  float driverX = -0.6f;  // the driver sits on the left, opposite the door
  float driverZ = 0.0f;
  // High-floor buses (coaches) climb several steps from the door.
  int stairSteps = 1;

  static BusShape From(const BusSettings& s);
  float HalfWidth() const { return width * 0.5f; }
};

}  // namespace wh
