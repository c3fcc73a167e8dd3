// The parking modes' manager scene ("ParkingScenesManager"): the parking manager and the parking
// logo that the spot fills. The level templates come with the parking environment scene, whose
// builder hands them over and adds the environment's `AnonObjParking`.
#pragma once

namespace wh {

class Engine;
class Scene;
struct ParkingEnvironment;

void BuildParkingModeManagerScene(Scene& scene);
// The hook of the parking environment scenes: the start-up object, and the selected mode's
// level templates handed to the running parking manager.
void AttachParkingModeToEnvironment(ParkingEnvironment& environment);
void RegisterParkingModeScenes(Engine& engine);

}  // namespace wh
