// "CameraAidsCheck": a small yard to look at the camera aids together. The camera flies in from
// an overview to behind a parked bus, a wall between the chase camera and the bus turns
// see-through, and a cone just behind the bus fills the rear warning view once reverse is
// selected (R).
#pragma once

namespace wh {

class Scene;

inline constexpr const char* kCameraAidsCheckSceneName = "CameraAidsCheck";

void BuildCameraAidsCheckScene(Scene& scene);

}  // namespace wh
