// The player camera rig of the gameplay host scene, and the table of per-layer draw distances
// that the level manager copies onto its camera when the bus spawns.
#pragma once

#include <string_view>

namespace wh {

class GameObject;
class LayValDriving;
class Transform;

inline constexpr std::string_view kCameraRigName = "CameraRig";
// The tunable table of per-layer distances: <content>/camera/driving-layers.json.
inline constexpr std::string_view kDrivingLayersFile = "camera/driving-layers";

// The rig object "CameraRig" with its Torv_Camera, inactive until the level manager has pointed
// it at the bus; its first child "Main Camera" carries the camera and the audio listener.
GameObject* BuildCameraRig(Transform* parent = nullptr);

// A holder object "DrivingObjCamLay" whose table comes from the driving-layers file: layers it
// names get their own distance, the others keep the far clip plane. A missing or bad file (or
// entry) is logged and leaves those layers at the default.
LayValDriving* BuildDrivingCamLayers(Transform* parent = nullptr);

}  // namespace wh
