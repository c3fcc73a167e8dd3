// The physics backend: a Bullet world stepped in FixedStep, with contact and trigger events
// delivered in AfterFixedStep and visual poses interpolated in LateFrame. Components register
// themselves when enabled; game code uses the Physics facade.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace wh {

class Collider;
class Engine;
class Rigidbody;
class WheelCollider;

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The world of the current engine, created on first use.
  static PhysicsWorld& Current();

  int Order() const override { return -100; }
  void FixedStep(float dt) override;
  void AfterFixedStep() override;
  void LateFrame() override;

  Vector3 gravity() const;
  void SetGravity(const Vector3& gravity);
  bool queriesHitTriggers = true;

  // Queries. Objects on the ignore-raycast layer are never reported, nor the colliders that
  // move with `skipBody` (a body casting past itself).
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
               uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* hit,
               const Rigidbody* skipBody = nullptr) const;
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                  uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* hit,
                  const Rigidbody* skipBody = nullptr) const;
  bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
               const Quaternion& orientation, float maxDistance, uint32_t layerMask,
               QueryTriggerInteraction triggers, RaycastHit* hit,
               const Rigidbody* skipBody = nullptr) const;
  // Fill `results` (cleared first; its storage is reused) and return the count.
  int OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                    QueryTriggerInteraction triggers, std::vector<Collider*>& results,
                    const Rigidbody* skipBody = nullptr) const;
  int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                 uint32_t layerMask, QueryTriggerInteraction triggers,
                 std::vector<Collider*>& results, const Rigidbody* skipBody = nullptr) const;

  // Registration, called by the components from OnEnable/OnDisable and their setters.
  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  void BodySettingsChanged(Rigidbody* body);
  void BodyMassPropertiesChanged(Rigidbody* body);
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void ColliderShapeChanged(Collider* collider);
  // Puts a body at its object's current pose (after a direct position/rotation write).
  void TeleportBody(Rigidbody* body);

  // Solves the body's wheels' shares of its mass again if anything they depend on changed.
  void RefreshSprungMasses(Rigidbody* body);

  // The wheel phase of FixedStep alone (casts and suspension forces), for measuring it.
  void StepWheelColliders(float dt);

  size_t BodyCount() const;
  // Every body taking part in the simulation (enabled, on an active object).
  const std::vector<Rigidbody*>& Bodies() const;
  size_t ColliderCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace wh
