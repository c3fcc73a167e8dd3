// A bus of the garage driving into or out of the display bay: it eases along a straight line in
// two seconds with its tyres spinning down, and a bus arriving rocks on its springs as it brakes.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class Animator;

class MenuVehicleMove : public Behaviour {
 public:
  static constexpr float kMoveSeconds = 2.0f;

  std::vector<Ref<Transform>> _myTyres;
  Ref<Animator> _animator;

  // Drives from where the bus stands to `moveTowardsTransform`, then deactivates the bus when
  // `shouldDeactive`. A bus driving out keeps its pace; one driving in slows to a stop.
  void MoveMe(bool shouldDeactive, Transform* moveTowardsTransform, bool movingForward,
              bool movingTowardsEndPoint);
  bool IsMoving() const { return IsRoutineRunning(_moveMeCo); }

 private:
  Routine Move(Ref<Transform> target, bool shouldDeactive, bool movingForward,
               bool movingTowardsEndPoint);
  RoutineHandle _moveMeCo;
};

}  // namespace wh
