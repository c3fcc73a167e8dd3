#include "content/vehicles/BusShape.h"

#include <algorithm>
#include <cmath>

namespace wh {

BusShape BusShape::From(const BusSettings& s) {
  BusShape b;
  b.length = s.length;
  b.width = s.width;
  b.height = s.height;
  b.bottom = s.groundClearance;
  b.archTop = 2.0f * s.wheelRadius + 0.1f;
  b.front = s.length * 0.5f;
  b.rear = -s.length * 0.5f;
  // Tall buses are coaches with the floor above the wheels; the others are low-floor buses.
  const bool highFloor = s.height >= 3.4f;
  b.floorY = highFloor ? b.archTop + 0.1f : s.groundClearance + 0.2f;
  b.stairSteps = std::max(1, static_cast<int>(std::ceil((b.floorY - 0.3f) / 0.28f)));
  b.windowBottom = std::max(b.archTop + 0.3f, b.floorY + 0.85f);
  b.windowTop = s.height - 0.3f;
  // The door stands between the front axle's arch and the corner, with room in front for the
  // opened front leaf.
  float frontArch = b.rear;
  for (const BusAxle& a : s.axles) frontArch = std::max(frontArch, a.z + s.wheelRadius + 0.15f);
  b.doorWidth = std::clamp(b.front - 0.75f - frontArch, 0.8f, 1.2f);
  b.doorZ = b.front - 0.75f - b.doorWidth * 0.5f;
  b.doorTop = b.windowTop;
  b.driverZ = b.front - 1.45f;
  return b;
}

}  // namespace wh
