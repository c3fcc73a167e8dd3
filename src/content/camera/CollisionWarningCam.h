// The collision-warning camera that the parking levels attach to the bus: a trigger volume
// beyond the end of the bus the gear drives towards, and an inset view of that end in the
// upper left of the driving view, beside the speed panel, shown while something is inside.
#pragma once

#include <string_view>

#include "platform/core/Geometry.h"
#include "platform/core/Prefab.h"

namespace wh {

class GameObject;
class Transform;

inline constexpr std::string_view kCollisionWarningCamName = "CollisionWarningCam";
inline constexpr std::string_view kWarningViewPath = "WarningCamera/WarningViewCanvas/WarningView";

// Where the inset view's frame sits in the interface's 1920x1080 reference space: its top-left
// corner measured from the screen's top-left, and its size. Between the speed panel and the
// view buttons, below the level's title and above the parking logo in the middle.
inline constexpr Rect kWarningViewBox{520.0f, 130.0f, 400.0f, 168.0f};

// The object "CollisionWarningCam" (CollisionCamCheck, its trigger volume on a kinematic body of
// its own) with its first child "WarningCamera", inactive until something is in the volume.
GameObject* BuildCollisionWarningCam(Transform* parent = nullptr);
Prefab CollisionWarningCamPrefab();

}  // namespace wh
