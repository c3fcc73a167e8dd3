// Per-layer draw distances for the camera beside it: keeps them beyond the near clip plane,
// pulls the far clip plane in to the largest of them and hands them to the camera, so small
// scenery stops being drawn early while large landmarks stay visible.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace wh {

class Camera;

class SingLay : public Component {
 public:
  struct LayerCullInfo {
    // The layer's name, or "Layer Not Defined"; informational.
    std::string LayerName;
    bool UseDefaultCullDistance = true;
    // Metres, before the multiplier.
    float CullDistance = 0.0f;
    // Editor display only.
    bool ShowGizmo = false;
    Color GizmoColor = Color::Cyan();
  };

  static constexpr int kLayerCount = 32;
  // Margin kept beyond the near clip plane, metres.
  static constexpr float NON_ZERO_OFFSET = 0.01f;
  static constexpr const char* kLayerNotDefined = "Layer Not Defined";

  SingLay();

  // 0 means not set yet: the first validation takes the camera's far clip plane.
  float DefaultCullDistance = 0.0f;
  float DistanceMultiplier = 1.0f;
  // Measure distances as a sphere round the camera rather than along its view.
  bool UseSphericalCulling = false;
  bool AlwaysShowGizmos = false;
  // Index = layer number; empty entries are filled by the validation.
  std::vector<std::optional<LayerCullInfo>> LayerCullInfoArray;

  // The camera on the same object, looked up once; null (with an error logged) when there is none.
  Camera* MyCamera();

  // Takes the far clip plane as the default distance when none is set, then validates and applies.
  void OnValidate();
  void TriggerUpdate();
  void UpdateLayerNames();
  void UpdateForDefaultDistanceSetting();
  void ValidateAgainstNearClipPlane();
  void ValidateAgainstFarClipPlane();
  void ApplyCurrentSettings();
  // Every entry back to the default distance; applied at the next validation.
  void ResetAllToDefault();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ValidateArray();
  void ValidateAll();

  Ref<Camera> _myCamera;
  bool _cameraLookedUp = false;
};

}  // namespace wh
