#include "app/FiniteStateWatch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "app/ObjectPath.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace wh {
namespace {

bool Finite(float v) {
  return std::isfinite(v);
}

// One comparison per number and no branches: false for NaN and for anything beyond the limit
// (the largest float as the limit leaves only the test for finite). Tens of thousands of
// objects are checked every frame, so the usual case must cost next to nothing.
inline bool Within(float v, float limit) {
  return std::fabs(v) <= limit;
}
inline bool Within(const Vector3& v, float limit) {
  return Within(v.x, limit) & Within(v.y, limit) & Within(v.z, limit);
}
inline bool Plausible(const Transform& t) {
  constexpr float kAny = std::numeric_limits<float>::max();
  const Quaternion& q = t.LocalRotation();
  return Within(t.LocalPosition(), FiniteStateWatch::kMaxDistance) & Within(q.x, kAny) &
         Within(q.y, kAny) & Within(q.z, kAny) & Within(q.w, kAny) & Within(t.LocalScale(), kAny);
}

std::string Text(const Vector3& v) {
  return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

std::string Text(const Quaternion& q) {
  return fmt::format("({}, {}, {}, {})", q.x, q.y, q.z, q.w);
}

}  // namespace

FiniteStateWatch::FiniteStateWatch(Engine& engine, std::ostream& report)
    : engine_(engine), report_(report) {}

void FiniteStateWatch::EndFrame() {
  if (!violated_ && !Check()) engine_.RequestQuit();
}

bool FiniteStateWatch::Check() {
  if (violated_) return false;
  // Bodies first, velocities before poses: a bad velocity carries into the pose within a step,
  // and the report should name the cause.
  if (const PhysicsWorld* world = engine_.GetSystem<PhysicsWorld>()) {
    for (const Rigidbody* body : world->Bodies()) {
      const GameObject& object = *body->gameObject;
      if (!CheckPoint(object, "velocity", body->velocity(), false) ||
          !CheckPoint(object, "angular velocity", body->angularVelocity(), false) ||
          !CheckPoint(object, "body position", body->position(), true) ||
          !CheckRotation(object, "body rotation", body->rotation())) {
        return false;
      }
    }
  }
  // The transforms in a sweep of a few thousand a frame, taking up where the last frame stopped.
  const auto& objects = engine_.Objects();
  const size_t count = std::min(objects.size(), kTransformsPerFrame);
  for (size_t i = 0; i < count; ++i, ++next_) {
    if (next_ >= objects.size()) next_ = 0;
    const GameObject* object = objects[next_].get();
    if (object && !Plausible(*object->transform) && object->ActiveInHierarchy() &&
        !CheckObject(*object)) {
      return false;
    }
  }
  return true;
}

bool FiniteStateWatch::CheckObject(const GameObject& object) {
  const Transform& t = *object.transform;
  return CheckPoint(object, "position", t.LocalPosition(), true) &&
         CheckRotation(object, "rotation", t.LocalRotation()) &&
         CheckPoint(object, "scale", t.LocalScale(), false);
}

bool FiniteStateWatch::CheckPoint(const GameObject& object, const char* what, const Vector3& value,
                                  bool bounded) {
  const bool finite = Finite(value.x) && Finite(value.y) && Finite(value.z);
  if (finite &&
      (!bounded || (std::fabs(value.x) <= kMaxDistance && std::fabs(value.y) <= kMaxDistance &&
                    std::fabs(value.z) <= kMaxDistance))) {
    return true;
  }
  Report(object, what, Text(value) + (finite ? fmt::format(", beyond {} m", kMaxDistance) : ""));
  return false;
}

bool FiniteStateWatch::CheckRotation(const GameObject& object, const char* what,
                                     const Quaternion& value) {
  if (Finite(value.x) && Finite(value.y) && Finite(value.z) && Finite(value.w)) return true;
  Report(object, what, Text(value));
  return false;
}

void FiniteStateWatch::Report(const GameObject& object, const char* what,
                              const std::string& value) {
  violated_ = true;
  violation_ = fmt::format("finite-state: frame {}: '{}' {} is {}", engine_.GetClock().FrameCount(),
                           ObjectPath(object), what, value);
  report_ << violation_ << '\n';
  report_.flush();
}

}  // namespace wh
