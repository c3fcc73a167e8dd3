// The bus's contact hub: forwards trigger contacts to stops, guidance triggers and pickups,
// knocks over destructible props, counts hits in parking levels (the first one is a crash),
// and in the driving modes costs passenger mood and skill bar on hard knocks.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/ContactPoint.h"

namespace wh {

class CollisionCheckLinks;
class ObstacleDestroyer;
class Rigidbody;

class CollisionChecker : public Behaviour {
 public:
  static constexpr const char* kDestructableTag = "Destructable";
  static constexpr const char* kHumanLayer = "Human";
  // A knock costs something only above this speed of the bus (m/s).
  static constexpr float kHardKnockSpeed = 2.0f;
  static constexpr float kMoodPerKnock = 0.05f;
  static constexpr float kStarBarPerKnock = 0.005f;
  static constexpr float kStarBarPerParkingHit = 0.2f;

  CollisionChecker();

  int32_t GetHitCountForParking() const { return _hitCountForPakring; }
  const ContactPoint& GetCollisionContact() const { return _collisionContactPoint; }
  bool HasContactPoint() const { return _hasContactPoint; }

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  ObstacleDestroyer* Destroyer();
  void CountParkingHit(const Collision& collision);
  void KnockAtSpeed(const Collision& collision);
  void ParkingCrash();
  void HoldLevelBus(CollisionCheckLinks& links, GameObject& bus);

  Ref<ObstacleDestroyer> _obstacleDestroyer;
  Ref<Rigidbody> rb;
  bool _isParkingMode = false;
  int32_t _hitCountForPakring = 0;

 public:
  // A hit has been counted and the continue reward has not cleared it yet.
  bool OneTimeCollision = false;

 private:
  ContactPoint _collisionContactPoint;
  bool _hasContactPoint = false;
  // The bus's speed as the physics step began. Contacts are reported after the step, when the
  // solver has already stopped a bus that drove into a wall, so a knock is judged by this.
  float _speedBeforeStep = 0.0f;
};

}  // namespace wh
