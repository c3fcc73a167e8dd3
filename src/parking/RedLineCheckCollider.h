// A trigger zone around the bus that drives the near-obstacle warning beep: anything but an
// interactable trigger inside it counts as an obstacle too near.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class BusWarningSounds;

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

  bool _isObstacleTooNear = false;
  bool _soundTriggered = false;
  // The bus's audio; absent until the level manager's bus has one.
  BusWarningSounds* _vAudio = nullptr;
};

}  // namespace wh
