// A cash pickup on the road: the bus drives through it, it pays a random amount and hides, and
// it comes back after 30 s of game time (paused time does not count).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "state/ITriggerInteractions.h"

namespace wh {

class Collider;

class ItemCollect : public Behaviour, public ITriggerInteractions {
 public:
  static constexpr double kReActivateDelay = 30.0;
  // Whole dollars, both ends included.
  static constexpr int kMinPay = 200;
  static constexpr int kMaxPay = 300;

  void InteractWithMeOnEnter(Transform* interactingTransform) override;
  void InteractWithMeOnExit(Transform* interactingTransform) override;
  void ReActivate();
  bool IsCollected() const { return _collected; }

  // Until the bus has its own collision checks, the pickup hears the bus enter it itself.
  void OnTriggerEnter(Collider* other) override;

 private:
  Collider* MyCollider();
  void Show(bool shown);

  Ref<Collider> _myCol;
  bool _lookedUp = false;
  bool _collected = false;
  RoutineHandle _reActivateCo;
};

}  // namespace wh
