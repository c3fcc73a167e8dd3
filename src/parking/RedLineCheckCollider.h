// A trigger zone around the bus that drives the near-obstacle warning beep. What counts as an
// obstacle too near: a solid collider of anything but the bus itself, or a knockable prop (those
// are triggers the bus drives through). The stops' and pickups' triggers, the sensors of other
// objects and the bus's own parts never count; the ground and kerbs lie below the zone.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class BusWarningSounds;
class Collider;

class RedLineCheckCollider : public Behaviour {
 public:
  bool IsObstacleTooNear() const { return _isObstacleTooNear; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

 private:
  bool OwnBus(const Collider& other) const;
  bool IsObstacle(const Collider& other) const;

  bool _isObstacleTooNear = false;
  bool _soundTriggered = false;
  // The obstacles inside: one leaving clears the warning only when no other stays, and one
  // destroyed or switched off inside (it never reports leaving) stops counting.
  std::vector<Ref<Collider>> _inside;
  // The bus's audio; absent until the level manager's bus has one.
  BusWarningSounds* _vAudio = nullptr;
};

}  // namespace wh
