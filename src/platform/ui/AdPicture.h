// Simple pictures for the game's own advertisements, made of interface shapes in the game's
// look: a bus from the side, a bus on hills, a bus in a parking bay, a street grid.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace wh {

class Transform;

enum class AdPicture { CityBus, Coach, MidiBus, CityMap, OffroadHills, ParkingBay };

class AdPictureBuilder {
 public:
  // Fills `parent` (a rectangle of `size` canvas units) with the picture; `accent` paints the
  // bus.
  static void Build(Transform* parent, AdPicture picture, const Color& accent, const Vector2& size);
};

}  // namespace wh
