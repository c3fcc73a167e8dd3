// The bus controller's set-up utilities for building a bus: fitting wheel colliders to their
// meshes, the parametric centre of mass from a marker, and the settings' lower bounds.
#include <cmath>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {

// Derives wheel collider poses and radii, and the centre of mass settings, from the nodes and
// meshes of a bus, and bounds the tuning values. FitWheelColliders relies on GetScaledBounds to
// measure the meshes under a wheel node and joins their boxes into one. The results are written
// into the colliders and the controller's public settings, so they replace what was there before.
Bounds Torv_CarControllerV3::GetScaledBounds(const MeshFilter& meshFilter) {
  if (!meshFilter.mesh) return {};
  const Bounds& local = meshFilter.mesh->GetBounds();
  const Vector3 scale = meshFilter.transform->LossyScale();
  return Bounds::FromMinMax(Vector3::Scale(local.Min(), scale), Vector3::Scale(local.Max(), scale));
}

void Torv_CarControllerV3::FitWheelColliders() {
  for (Wheel& wheel : wheels) {
    WheelCollider* collider = wheel.wheelCollider.Get();
    if (!collider) continue;
    Transform* node = wheel.wheelTransform.Get();
    if (!node) {
      Log::Error("{}: A Wheel transform is required", collider->gameObject->name);
      return;
    }
    // The wheel as modelled then stands at mid-travel: with 0.3 m of suspension the collider node
    // sits 0.15 m above the wheel node.
    collider->transform->SetPosition(node->Position() +
                                     node->Up() * (collider->suspensionDistance * 0.5f));
    collider->transform->SetRotation(node->Rotation());
    std::vector<MeshFilter*> meshes;
    node->gameObject->GetComponentsInChildren<MeshFilter>(meshes, true);
    if (meshes.empty()) {
      Log::Warning(
          "{}: Couldn't calculate radius. There are no meshes in the Wheel transform or its "
          "children",
          node->gameObject->name);
      return;
    }
    Bounds united = GetScaledBounds(*meshes.front());
    for (size_t i = 1; i < meshes.size(); ++i) united.Encapsulate(GetScaledBounds(*meshes[i]));
    // A round wheel turning about its x axis is as tall as it is long, so half sizes more than 1
    // cm apart suggest a wrong mesh or axis. This only warns; the vertical half size still becomes
    // the radius.
    if (std::fabs(united.extents.y - united.extents.z) > 0.01f) {
      Log::Warning(
          "{}: The Wheel mesh might not be a correct wheel. The calculated radius is different "
          "along "
          "forward and vertical axis.",
          node->gameObject->name);
    }
    collider->radius = united.extents.y;
  }
}

void Torv_CarControllerV3::FromTransformToParametricCoM() {
  Transform* marker = centerOfMassTransform.Get();
  if (!marker) return;
  const VehicleFrame frame = ComputeVehicleFrame();
  const Vector3 p = transform->InverseTransformPoint(marker->Position());
  // 0 is the rear position and 1 the front: with the rear at -3, the front at 3 and the marker at
  // z 1.5, the result is 0.75.
  centerOfMassPosition = Mathf::InverseLerp(frame.rearPosition, frame.frontPosition, p.z);
  centerOfMassHeightOffset = p.y - frame.baseHeight;
  // Switching the mode makes the two values just computed the ones in use, in place of the marker.
  centerOfMassMode = CenterOfMassMode::Parametric;
}

void Torv_CarControllerV3::ValidateSettings() {
  for (float* v : {&maxDriveSlip, &maxBrakeSlip, &maxHandbrakeSlip, &maxDriveForce, &maxBrakeForce,
                   &maxSpeedForward, &maxSpeedReverse, &aeroDrag}) {
    *v = Mathf::Max(*v, 0.0f);
  }
  // These two get a floor of 1 rather than 0, so neither can reach the tyre model as zero after
  // this call.
  driveForceToMaxSlip = Mathf::Max(driveForceToMaxSlip, 1.0f);
  brakeForceToMaxSlip = Mathf::Max(brakeForceToMaxSlip, 1.0f);
}

}  // namespace wh
