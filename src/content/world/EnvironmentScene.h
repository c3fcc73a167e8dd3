// The environment scenes of the driving modes ("CitySceneDay", "CitySceneNight",
// "OffroadSceneDay", "OffroadSceneNight"): a world from its builder, the sky of the time of day,
// and the start-up objects the driving-mode manager works with (start poses, cash pickups,
// level templates, traffic, traffic lights, the minimap, walkers).
#pragma once

#include "content/world/WorldLayout.h"

namespace wh {

class Engine;
class Scene;

// Builds one environment scene around `builder`'s world into the scene being built.
void BuildEnvironmentScene(WorldBuilder builder, bool night);
// Registers the four scenes, the city's two with `city`, the off-road map's with `offroad`.
void RegisterEnvironmentScenes(Engine& engine, WorldBuilder city, WorldBuilder offroad);

}  // namespace wh
