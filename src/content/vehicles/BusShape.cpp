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
  b.doorZ = b.front - 0.35f - b.doorWidth * 0.5f;
  b.doorTop = b.windowTop;
  b.driverZ = b.front - 1.45f;
  return b;
}

bool BusShape::InsideCabin(const Vector3& p) const {
  return std::abs(p.x) < HalfWidth() - 0.05f && p.y > floorY && p.y < height - 0.05f &&
         p.z > rear + 0.05f && p.z < front - 0.05f;
}

}  // namespace wh
