// The driving panel prefab: the mobile controls laid out for a landscape phone and a desktop
// window, with the keyboard and gamepad bound to the same controls.
#pragma once

#include "platform/core/Prefab.h"

namespace wh {

class GameObject;
class Transform;
class Torv_MobileButtons;

class DrivingPanel {
 public:
  static constexpr const char* kName = "DrivingPanel";
  // The top of the screen stays free for the banner placeholders (canvas units).
  static constexpr float kTopBannerStrip = 170.0f;

  // Builds the panel under `parent`, which must lie under a canvas; without a parent it brings
  // its own canvas "DrivingCanvas" and returns that.
  static GameObject* Build(Transform* parent = nullptr);
  static Prefab AsPrefab();
  static Torv_MobileButtons* Controls(GameObject* root);
};

}  // namespace wh
