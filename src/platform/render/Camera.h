// A view into the scene: projection, clear colour or sky, viewport, depth order, the layers it
// draws with their own draw distances, and optionally a texture it renders into (the minimap).
// Everything here is plain data and maths, so it works the same headless.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/core/Layers.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/Frustum.h"
#include "platform/render/LayerCulling.h"

namespace wh {

class RenderTexture;

class Camera : public Component {
 public:
  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in metres
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // Cameras draw in ascending depth; a later one draws over an earlier one.
  float depth = 0.0f;
  // Viewport in 0..1 of the target, origin bottom-left.
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
  uint32_t cullingMask = Layers::kAllLayers;
  // Per-layer draw distances; 0 = the far clip plane.
  LayerCulling::Distances layerCullDistances{};
  bool layerCullSpherical = false;
  // Draw into this texture instead of the screen.
  std::shared_ptr<RenderTexture> targetTexture;
  // Whether it draws the sun's shadow map by day; small inset views do without its cost.
  bool sunShadows = true;

  // The enabled camera tagged "MainCamera" (the first one), or null.
  static Camera* Main();
  // Enabled cameras in active objects, in ascending depth.
  static std::vector<Camera*> AllCameras();

  // Width / height of what it draws into: its texture, or the screen, times the viewport.
  float Aspect() const;
  Matrix4x4 ViewMatrix() const;
  Matrix4x4 ProjectionMatrix() const;
  Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
  Frustum GetFrustum() const { return Frustum::FromViewProjection(ViewProjectionMatrix()); }

  // Viewport coordinates: x, y in 0..1 from the bottom-left, z the distance in front.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // Screen pixels (origin bottom-left), as the pointer events use.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Ray ViewportPointToRay(const Vector2& viewport) const;
  Ray ScreenPointToRay(const Vector2& screen) const;

  // Whether a world box on `layer` is drawn by this camera: the layer is in the mask, the box
  // is within the layer's distance and inside the view volume.
  bool IsVisible(const Bounds& worldBounds, int layer) const;
  // The distance used for `layer` (its own, or the far plane).
  float CullDistanceFor(int layer) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 TargetSize() const;
};

}  // namespace wh
