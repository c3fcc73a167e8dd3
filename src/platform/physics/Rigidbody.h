// A simulated body: its colliders (on its object and children) form one compound shape. The
// physics pose is read with position()/rotation(); with interpolation on, the object's
// transform shows a pose interpolated between the last two steps instead.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace wh {

class PhysicsWorld;
namespace physics_detail {
struct BodyState;
}

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
enum class RigidbodyInterpolation { None = 0, Interpolate = 1 };

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& velocity);
  // Radians per second about the world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& angularVelocity);

  // In the body's local space. Setting it moves the point the body turns about, not the body.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& localPoint);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);
  // Kept for callers that set it; the solver resolves overlaps with split impulses, which
  // never turn penetration into velocity, so no cap is needed on top.
  float maxDepenetrationVelocity() const { return maxDepenetrationVelocity_; }
  void SetMaxDepenetrationVelocity(float metresPerSecond);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // The physics pose of the body's object (not of the centre of mass).
  Vector3 position() const;
  void SetPosition(const Vector3& position);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& rotation);
  // A kinematic body moves there during the next step (pushing what it meets, carrying what
  // stands on it); a dynamic body is placed there at once, keeping its velocity.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
  // A push away from `explosionPosition` that fades linearly to 0 at `explosionRadius`
  // (a radius of 0 pushes at any distance).
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                         float explosionRadius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;
  Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

  std::unique_ptr<Component> Clone() const override;

  physics_detail::BodyState& State() const { return *state_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<physics_detail::BodyState> state_;
  float mass_ = 1.0f;
  Vector3 centerOfMass_;
  bool centerOfMassSet_ = false;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  float maxAngularVelocity_ = 7.0f;
  float maxDepenetrationVelocity_ = 1e10f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
};

}  // namespace wh
