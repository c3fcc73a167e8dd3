// The host scene of every level: the level manager, the level's interface with its panels and
// loading screen, the camera rig, and the list of bus templates.
#pragma once

#include "content/world/LoopWorld.h"
#include "content/world/WorldLayout.h"

namespace wh {

class Scene;
class Engine;

void BuildGamePlayHostScene(Scene& scene);
// The driving modes' manager scene: the manager that adds the environment scene.
void BuildDrivingModeManagerScene(Scene& scene);
// The parking modes' manager scene comes from content/parking (`RegisterParkingModeScenes`).
// Registers the host, the mode-manager scenes and the driving modes' environment scenes, whose
// worlds `city` and `offroad` build.
void RegisterGamePlayScenes(Engine& engine, WorldBuilder city = BuildLoopWorld,
                            WorldBuilder offroad = BuildLoopWorld);

}  // namespace wh
