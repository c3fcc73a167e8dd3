// A pedestrian: walks node to node along a network on the pavements, crosses the road at
// zebra crossings, turns back or waits at dead ends, keeps apart from other walkers, gets out
// of the way of a bus that comes at it or sounds its horn, and dies when a bus hits it fast.
// It moves with a navigation agent, a character controller, or (with neither) by itself.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/packages/pedestrians/PedestrianOwner.h"

namespace wh {

class Animator;
class CharacterController;
class NavMeshAgent;
class PedestrianNode;

class PedestrianAgent : public Behaviour {
 public:
  enum class State { Walking, Waiting, Crossing, Fleeing, Dead };
  // Ground speeds at which the figures' walk and run clips play at speed 1 (feet do not slide).
  static constexpr float kWalkClipSpeed = 1.4f;
  static constexpr float kRunClipSpeed = 4.0f;

  // The calls the game makes.
  void Kill();
  void SetLoopAdaptive(bool loopAdaptive) { loopAdaptive_ = loopAdaptive; }
  void SetLoopDelay(float seconds) { loopDelay_ = seconds; }
  // On: walk with the navigation agent; off: with the character controller.
  void SetUseNavigation(bool useNavigation) { useNavigation_ = useNavigation; }
  // Turning: degrees per second are ten times the manoeuvre accuracy.
  void SetManoeuvreAccuracy(float accuracy) { manoeuvreAccuracy_ = accuracy; }
  // How near (metres) a node counts as reached.
  void SetNavigationAccuracy(float metres) { navigationAccuracy_ = metres; }
  void SetOwner(PedestrianOwner* owner) { owner_ = owner; }
  void SetWalkingSpeed(float speed) { walkingSpeed_ = speed; }
  void SetReverseDirection(bool reverse) { reverse_ = reverse; }
  void SetTargetNode(PedestrianNode* node);
  // Walking by itself (no controller, no navigation mesh), the walker keeps its feet on what
  // these layers hold below it, probing every few frames; 0 keeps its height as placed.
  void SetGroundLayers(uint32_t mask) { groundLayers_ = mask; }

  // A horn from a bus at `from` heading along `heading`.
  void HearHorn(const Vector3& from, const Vector3& heading);
  // Struck by something moving at `speed` (m/s): dies above the owner's death speed.
  void HitBy(float speed);

  State state() const { return state_; }
  bool IsDead() const { return state_ == State::Dead; }
  bool reverse() const { return reverse_; }
  float walkingSpeed() const { return walkingSpeed_; }
  PedestrianNode* TargetNode() const;
  PedestrianOwner* owner() const { return owner_; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;
  void OnCollisionEnter(const Collision& collision) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const PedestrianTuning& Tuning() const;
  void ArriveAtNode();
  void ChooseNextNode(PedestrianNode& at);
  void CheckBus();
  void StartFleeing(const Vector3& away);
  Vector3 Separation() const;
  void Steer(const Vector3& desired, float speed, float dt);
  void Topple(float dt);
  void PlayState(const char* name, float groundSpeed);
  float FeetHeight(const Vector3& at);

  PedestrianOwner* owner_ = nullptr;
  Ref<PedestrianNode> target_;
  Ref<PedestrianNode> crossingFrom_;
  Ref<Animator> animator_;
  Ref<CharacterController> controller_;
  Ref<NavMeshAgent> navAgent_;
  State state_ = State::Walking;
  bool loopAdaptive_ = false;
  float loopDelay_ = 0.0f;
  bool useNavigation_ = false;
  float manoeuvreAccuracy_ = 20.0f;
  float navigationAccuracy_ = 2.0f;
  float walkingSpeed_ = 1.4f;
  bool reverse_ = false;
  float timer_ = 0.0f;
  float toppled_ = 0.0f;
  Vector3 fleeDirection_;
  bool destinationSent_ = false;
  int frame_ = 0;
  uint32_t groundLayers_ = 0;
  float groundY_ = 0.0f;
  bool grounded_ = false;
};

}  // namespace wh
