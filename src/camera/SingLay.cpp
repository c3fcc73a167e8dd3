/*
 * Checks a table of per-layer cull distances against the camera's clip planes and writes the
 * result to that camera. OnValidate, also run from Awake, settles the default distance and calls
 * TriggerUpdate, which validates the table and then applies it. Validation may change the table,
 * DefaultCullDistance, DistanceMultiplier and the camera's far plane, so the order of its steps
 * matters.
 */
#include "camera/SingLay.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace wh {

SingLay::SingLay() : LayerCullInfoArray(kLayerCount) {}

void SingLay::Awake() {
  OnValidate();
}

// Reads _myCamera directly, so destruction never starts a first lookup or logs its error.
void SingLay::OnDestroy() {
  // Hands every layer back to the far clip plane.
  if (Camera* camera = _myCamera.Get()) {
    camera->layerCullSpherical = false;
    camera->layerCullDistances.fill(0.0f);
  }
}

Camera* SingLay::MyCamera() {
  // The flag records the attempt, not its success, so a missing camera is logged once and not
  // searched for again.
  if (!_cameraLookedUp) {
    _cameraLookedUp = true;
    _myCamera = GetComponent<Camera>();
    if (!_myCamera) {
      Log::Error("SingLay on '{}' needs a Camera on the same object; layer culling is off",
                 gameObject->name);
    }
  }
  return _myCamera.Get();
}

void SingLay::OnValidate() {
  Camera* camera = MyCamera();
  if (!camera) return;
  // Taken only while unset, because validation rewrites farClipPlane: a default of 1000 on all
  // layers with a multiplier of 0.5 leaves the plane at 500.
  if (DefaultCullDistance == 0.0f) DefaultCullDistance = camera->farClipPlane;
  TriggerUpdate();
}

void SingLay::TriggerUpdate() {
  ValidateAll();
  ApplyCurrentSettings();
}

// Entries must exist before they are named or filled, defaults are copied in before the near check
// can raise them, and the far plane comes last because it uses the final distances and multiplier.
void SingLay::ValidateAll() {
  ValidateArray();
  UpdateLayerNames();
  UpdateForDefaultDistanceSetting();
  ValidateAgainstNearClipPlane();
  ValidateAgainstFarClipPlane();
}

void SingLay::ValidateArray() {
  if (LayerCullInfoArray.size() != static_cast<size_t>(kLayerCount)) {
    LayerCullInfoArray.resize(kLayerCount);
  }
  for (auto& entry : LayerCullInfoArray) {
    if (!entry) {
      entry.emplace();
      entry->CullDistance = DefaultCullDistance;
    }
  }
}

void SingLay::UpdateLayerNames() {
  const Layers& layers = Engine::Current().GetLayers();
  for (int i = 0; i < kLayerCount && i < static_cast<int>(LayerCullInfoArray.size()); ++i) {
    auto& entry = LayerCullInfoArray[static_cast<size_t>(i)];
    if (!entry) {
      Log::Error("SingLay: layer {} has no entry; validate the array before naming the layers", i);
      continue;
    }
    const std::string& name = layers.LayerToName(i);
    entry->LayerName = name.empty() ? kLayerNotDefined : name;
  }
}

void SingLay::UpdateForDefaultDistanceSetting() {
  for (auto& entry : LayerCullInfoArray) {
    if (entry && entry->UseDefaultCullDistance) entry->CullDistance = DefaultCullDistance;
  }
}

void SingLay::ValidateAgainstNearClipPlane() {
  Camera* camera = MyCamera();
  if (!camera) return;
  const float nearLimit = camera->nearClipPlane + NON_ZERO_OFFSET;
  if (DefaultCullDistance < camera->nearClipPlane) DefaultCullDistance = nearLimit;
  float smallest = Mathf::kInfinity;
  for (auto& entry : LayerCullInfoArray) {
    if (!entry) continue;
    if (entry->CullDistance < camera->nearClipPlane) entry->CullDistance = nearLimit;
    smallest = std::min(smallest, entry->CullDistance);
  }
  // A multiplier that would cull a layer inside the near plane is raised just enough.
  if (smallest > 0.0f && smallest != Mathf::kInfinity &&
      smallest * DistanceMultiplier < nearLimit) {
    // With a near plane of 0.3 the limit is 0.31; a smallest distance of 0.5 and a multiplier of
    // 0.5 give 0.25, so the multiplier becomes 0.31 / 0.5 = 0.62.
    DistanceMultiplier = nearLimit / smallest;
  }
}

void SingLay::ValidateAgainstFarClipPlane() {
  Camera* camera = MyCamera();
  if (!camera) return;
  float largest = 0.0f;
  bool any = false;
  for (auto& entry : LayerCullInfoArray) {
    if (!entry) continue;
    largest = any ? std::max(largest, entry->CullDistance) : entry->CullDistance;
    any = true;
  }
  if (any) camera->farClipPlane = largest * DistanceMultiplier;
}

void SingLay::ApplyCurrentSettings() {
  Camera* camera = MyCamera();
  if (!camera) return;
  LayerCulling::Distances distances{};
  for (int i = 0; i < kLayerCount && i < static_cast<int>(LayerCullInfoArray.size()); ++i) {
    const auto& entry = LayerCullInfoArray[static_cast<size_t>(i)];
    // A layer without an entry gets 0, which leaves it to the far clip plane.
    distances[static_cast<size_t>(i)] = entry ? entry->CullDistance * DistanceMultiplier : 0.0f;
  }
  camera->layerCullDistances = distances;
  camera->layerCullSpherical = UseSphericalCulling;
}

void SingLay::ResetAllToDefault() {
  for (auto& entry : LayerCullInfoArray) {
    if (!entry) entry.emplace();
    entry->UseDefaultCullDistance = true;
    entry->CullDistance = DefaultCullDistance;
  }
}

}  // namespace wh
