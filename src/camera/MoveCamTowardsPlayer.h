// The parking intro's fly-in: from wherever the camera stands (an overview of the lot) to the
// chase position behind the bus, over a fixed time; then the rig and the driver take over.
#pragma once

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class MoveCamTowardsPlayer : public Behaviour {
 public:
  // Waits `delayBeforeMove` seconds of game time, then moves the camera rig (this object, or
  // the rig above it) to `camPosBehindPlayer` while turning it to look along
  // `camLookAtVector - camPosBehindPlayer`, over `timeRequired` seconds. At the end the
  // registry's camera rig is enabled again and the player's bus released from its external
  // brakes. A fly-in already running is dropped.
  void MoveCamBehindPlayer(const Vector3& camPosBehindPlayer, const Vector3& camLookAtVector,
                           float timeRequired, float delayBeforeMove);

  // Called once at the end of each completed fly-in, after the rig and the bus are handed back.
  std::function<void()> onMovedBehindPlayer;

  bool IsMoving() const { return IsRoutineRunning(MoveCamCo); }

  RoutineHandle MoveCamCo;

 protected:
  void OnDisable() override;

 private:
  Routine FlyIn(Vector3 camPosBehindPlayer, Vector3 camLookAtVector, float timeRequired,
                float delayBeforeMove);
  void DropDesiredTransform();
  void HandBackControl();
  Transform* Moved() const;

  // The goal pose's helper object, alive while a fly-in runs.
  Ref<GameObject> _desiredTransform;
};

}  // namespace wh
