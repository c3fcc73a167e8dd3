// The parking modes' manager scene ("ParkingScenesManager"): the parking manager with the
// level templates and the parking logo that the spot fills; and, until the parking grounds are
// in the game, a stand-in ground for the two parking environment scenes.
#pragma once

#include <vector>

#include "content/parking/ParkingLevelPrefab.h"

namespace wh {

class Engine;
class Scene;

// The manager scene with the given levels (the game's by default).
void BuildParkingModeManagerScene(Scene& scene);
void BuildParkingModeManagerSceneWith(const std::vector<ParkingLevelPlan>& levels);

// A flat lot with lights for the time of day, its edge walls and the environment's
// `AnonObjParking`.
void BuildParkingStandInGround(Scene& scene);

void RegisterParkingScenes(Engine& engine);

}  // namespace wh
