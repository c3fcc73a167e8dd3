// Logs "Sandbox tick N" every second of game time and "Sandbox real tick N" every second of
// real time, so scripts can see waits freeze (or not) when the time scale is 0.
#pragma once

#include "platform/core/Engine.h"

namespace wh {

class Ticker : public Behaviour {
 public:
  int gameTicks = 0;
  int realTicks = 0;

 protected:
  void Start() override;

 private:
  Routine CountGameSeconds();
  Routine CountRealSeconds();
  RoutineHandle gameRoutine_;
  RoutineHandle realRoutine_;
};

}  // namespace wh
