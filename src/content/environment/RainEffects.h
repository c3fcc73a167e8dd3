// The rain of a level: the falling rain and the road ripples that go with the player camera,
// and the roofed places under which the camera sees none. Both stay hidden in dry weather.
#pragma once

#include "platform/core/Vector3.h"

namespace wh {

class GameObject;
class RainCamSettings;
class Transform;

// The layer of the camera's rain sensor and of the cover volumes; it meets only itself, so the
// sensor touches nothing else and nothing else touches the volumes.
inline constexpr int kRainCoverLayer = 1;
inline constexpr const char* kRainCoverTag = "RainCover";

// Adds the rain to a camera rig: "RainPS" (streaks falling in front of the view, kept level as
// the rig pitches), "RainRipples" (splashes on the road at the bus's height) and the sensor
// tagged "PlayerCam" that cover volumes notice.
RainCamSettings* BuildCameraRain(GameObject* rig);

// A cover volume of `size` centred at `centre` in `parent`'s space (a roof and the space under
// it), with drips falling from its two long edges while the camera is inside.
GameObject* BuildRainCover(Transform* parent, const Vector3& centre, const Vector3& size);

}  // namespace wh
