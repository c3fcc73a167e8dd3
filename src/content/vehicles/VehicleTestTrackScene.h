// "VehicleTestTrack": flat asphalt with the city bus at the origin, registered as the player
// bus, for test drives and scripted runs.
#pragma once

namespace wh {

class GameObject;
class Scene;
class ScriptRunner;

inline constexpr const char* kVehicleTestTrackSceneName = "VehicleTestTrack";

void BuildVehicleTestTrackScene(Scene& scene);
// Flat ground with its top at y = 0 over the given area, as 100 m tiles under one "Ground"
// object (wheel rays against one very large box lose precision).
GameObject* BuildFlatGround(float minX, float maxX, float minZ, float maxZ);
// expect-speed PATH MIN MAX: the object's probed speed lies within MIN..MAX.
void RegisterVehicleScriptCommands(ScriptRunner& runner);

}  // namespace wh
