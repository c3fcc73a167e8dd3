#include "content/autoplay/BusReader.h"

#include <cmath>
#include <limits>

#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

// Wheels this near each other along the bus are on one axle (m).
constexpr float kSameAxle = 0.2f;

}  // namespace

Transform* BusReader::PlayerBus() {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  return registry ? registry->activePlayerVehicle.Get() : nullptr;
}

float BusReader::Speed(const Transform& bus) {
  const Rigidbody* body = bus.gameObject->GetComponent<Rigidbody>();
  return body ? Vector3::Dot(body->velocity(), bus.Forward()) : 0.0f;
}

float BusReader::MinimumRadius(const LaneDriver::Bus& bus) {
  constexpr float kSpare = 1.15f;
  return kSpare * bus.wheelbase / std::tan(bus.maxSteerAngle * Mathf::kDeg2Rad);
}

bool BusReader::Read(Transform& bus, LaneDriver::Bus& out) {
  auto* controller = bus.gameObject->GetComponent<Torv_CarControllerV3>();
  if (!controller) return false;
  if (measured_ != &bus) {
    // The bus turns about its last unsteered axle; the wheelbase runs from there to the
    // steered one. A pair of rear axles does not turn the bus about the point between them:
    // their tyres scrub, and the 15 m bus (axles 4 m apart) was measured turning on the circle
    // of a wheelbase from its front axle to its last one.
    Vector3 steered;
    float lastZ = std::numeric_limits<float>::max();
    Vector3 last;
    int steeredCount = 0, fixedLeft = 0;
    for (const Torv_CarControllerV3::Wheel& wheel : controller->wheels) {
      const WheelCollider* collider = wheel.wheelCollider.Get();
      if (!collider) continue;
      const Vector3 local = bus.InverseTransformPoint(collider->transform->Position());
      if (wheel.steer) {
        steered = steered + local, ++steeredCount;
      } else if (local.z < lastZ - kSameAxle) {
        lastZ = local.z, last = local, fixedLeft = 1;
      } else if (local.z < lastZ + kSameAxle) {
        last = last + local, ++fixedLeft;
      }
    }
    if (steeredCount == 0 || fixedLeft == 0) return false;
    rearAxleLocal_ = last * (1.0f / fixedLeft);
    wheelbase_ = std::abs(steered.z / steeredCount - rearAxleLocal_.z);
    // The body's length puts the bus's front where it is: a 15 m bus stops 1.5 m later than
    // a 12 m one would think.
    halfLength_ = 6.0f;
    if (Transform* upper = bus.Find("Body/Upper")) {
      if (auto* box = upper->gameObject->GetComponent<BoxCollider>()) {
        halfLength_ = 0.5f * box->size().z;
      }
    }
    measured_ = &bus;
  }
  out.position = bus.Position();
  out.forward = bus.Forward();
  out.rearAxle = bus.TransformPoint(rearAxleLocal_);
  out.speed = Speed(bus);
  out.wheelbase = wheelbase_;
  out.halfLength = halfLength_;
  out.maxSteerAngle = controller->maxSteerAngle;
  return true;
}

}  // namespace wh
