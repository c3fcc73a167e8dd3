// Camera maths. Projection follows the core's OpenGL conventions (Matrix4x4::CameraView).
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"

namespace wh {

Camera* Camera::Main() {
  for (Camera* c : RenderWorld::Current().Cameras()) {
    if (c->IsActiveAndEnabled() && c->gameObject->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

// Cameras of equal depth keep the order in which the render world lists them, because the sort is
// stable; with a plain sort, two overlapping views of the same depth could swap which one is drawn
// on top.
std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  for (Camera* c : RenderWorld::Current().Cameras()) {
    if (c->IsActiveAndEnabled()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

void Camera::OnEnable() {
  RenderWorld::Current().Add(this);
}
void Camera::OnDisable() {
  // Find may give null where OnEnable uses Current, so a camera disabled when there is no render
  // world has nothing to leave.
  if (auto* world = RenderWorld::Find()) world->Remove(this);
}

// Screen sizes are raised to at least 1 pixel, so a screen reported as 0 high does not make Aspect
// divide by zero.
Vector2 Camera::TargetSize() const {
  if (targetTexture)
    return {static_cast<float>(targetTexture->Width()),
            static_cast<float>(targetTexture->Height())};
  const InputState& input = Engine::Current().GetInput();
  return {static_cast<float>(std::max(1, input.ScreenWidth())),
          static_cast<float>(std::max(1, input.ScreenHeight()))};
}

// A 1920x1080 target with a viewport 0.5 wide and 1 high gives 960 / 1080, about 0.89. The lower
// bounds keep an empty viewport from giving a zero divisor.
float Camera::Aspect() const {
  const Vector2 size = TargetSize();
  const float w = size.x * std::max(1e-4f, rect.width);
  const float h = size.y * std::max(1e-4f, rect.height);
  return w / h;
}

Matrix4x4 Camera::ViewMatrix() const {
  return Matrix4x4::CameraView(transform->Position(), transform->Rotation());
}

Matrix4x4 Camera::ProjectionMatrix() const {
  // The near plane stays above zero and the far plane beyond it, whatever the fields hold, since
  // equal planes would leave no depth range to divide by.
  const float nearPlane = std::max(1e-4f, nearClipPlane);
  const float farPlane = std::max(nearPlane + 1e-3f, farClipPlane);
  if (orthographic) {
    // Half extents: size 5 at aspect 2 shows 20 metres across and 10 metres up.
    const float h = orthographicSize, w = h * Aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearPlane, farPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, Aspect(), nearPlane, farPlane);
}

// Dividing by w gives -1..1 across the view, which is then mapped to 0..1. The z value is measured
// along the camera's forward axis and is negative for a point behind; in perspective such a point
// can still give x and y within 0..1, so check z first.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 clip = ViewProjectionMatrix() * Vector4(world, 1.0f);
  const float distance = Vector3::Dot(world - transform->Position(), transform->Forward());
  // In perspective, w is near zero for points level with the eye, where the division would blow
  // up; these report the middle of the view.
  if (std::fabs(clip.w) < 1e-8f) return {0.5f, 0.5f, distance};
  return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, distance};
}

// With a viewport starting at 0.5 and 0.5 wide on a 1000 pixel target, viewport x 0.5 lands at
// (0.5 + 0.25) * 1000 = 750.
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const Vector2 size = TargetSize();
  return {(rect.x + v.x * rect.width) * size.x, (rect.y + v.y * rect.height) * size.y, v.z};
}

// Takes the view volume's near and far points at this spot back to world space and joins them,
// which serves both perspective and orthographic views. The ray therefore starts on the near
// plane, not at the eye.
Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
  const Matrix4x4 inverse = ViewProjectionMatrix().Inverse();
  const float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f;
  const Vector3 nearPoint = inverse.MultiplyPoint({x, y, -1.0f});
  const Vector3 farPoint = inverse.MultiplyPoint({x, y, 1.0f});
  return Ray(nearPoint, farPoint - nearPoint);
}

// Undoes the viewport mapping of WorldToScreenPoint: in a viewport from 500 to 1000 pixels, 750
// becomes (750 - 500) / 500 = 0.5. Pixels outside the viewport give values outside 0..1.
Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const Vector2 size = TargetSize();
  const float w = std::max(1e-4f, rect.width * size.x), h = std::max(1e-4f, rect.height * size.y);
  return ViewportPointToRay({(screen.x - rect.x * size.x) / w, (screen.y - rect.y * size.y) / h});
}

float Camera::CullDistanceFor(int layer) const {
  return LayerCulling::DistanceFor(layerCullDistances, layer, farClipPlane);
}

bool Camera::IsVisible(const Bounds& worldBounds, int layer) const {
  // The range check has to come before the shift, which is undefined for a negative count or one
  // of 32 and more. The frustum, which needs the matrices, is built only for boxes that pass the
  // mask and distance tests.
  if (layer < 0 || layer >= Layers::kCount || !(cullingMask & (1u << layer))) return false;
  if (!LayerCulling::WithinDistance(layerCullDistances, layerCullSpherical, farClipPlane, layer,
                                    worldBounds, transform->Position(), transform->Forward())) {
    return false;
  }
  return GetFrustum().Intersects(worldBounds);
}

}  // namespace wh
