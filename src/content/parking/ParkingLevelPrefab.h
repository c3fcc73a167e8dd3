// The template of a parking level: the grounds' level objects (start pose, overview pose, the
// bay's trigger volume and lines, the obstacles) made playable: a `ParkingLevel` on the root, a
// `ParkingSpot` with its sign and green and red markings on the bay, and the level's known way
// for the parking bot.
#pragma once

#include <vector>

#include "content/world/parking/ParkingLevelLayout.h"
#include "platform/core/Prefab.h"

namespace wh {

Prefab ParkingLevelPrefab(const ParkingLevelLayout& level);
std::vector<Prefab> ParkingLevelPrefabs(const std::vector<ParkingLevelLayout>& levels);

// Two small levels for tests: a straight drive into an open bay between cones, and a bay whose
// near end a barrier closes, to be backed into from its far end.
std::vector<ParkingLevelLayout> FixtureParkingLevels();

}  // namespace wh
