// A collision-warning camera at the front or the back of the bus (whichever end the gear drives
// towards): while something is inside its trigger volume, its child camera shows that end of
// the bus in a corner of the screen. A child of the bus in parking levels; it places itself
// when enabled and again within half a second of a gear change.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class Collider;
class Torv_MobileButtons;

class CollisionCamCheck : public Behaviour {
 public:
  // Seconds between two looks at the volume and the gear.
  static constexpr float kUpdateDelay = 0.5f;
  // Where the warning camera stands beyond the bus's end: ahead along its facing, and up.
  static constexpr float kAheadOfEnd = 1.0f;
  static constexpr float kAboveEnd = 2.0f;

  // Whether something has been inside the volume since the last look.
  bool ShouldShow() const { return _ShouldShow; }
  GameObject* ChildCam() const { return _childCam.Get(); }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

 private:
  void Place();
  float CurrentGear() const;
  bool Ignored(const Collider& other) const;

  Vector3 _frontPos;
  Vector3 _backPos;
  Ref<GameObject> _childCam;
  Ref<Torv_MobileButtons> _mobileButtons;
  Ref<Transform> _activePlayer;
  bool _ShouldShow = false;
  float _delayInUpdate = 0.0f;
  float _preGear = 1.0f;
};

}  // namespace wh
