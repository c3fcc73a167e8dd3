// Routine control forwards to the engine's scheduler, which owns every coroutine.
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"

namespace wh {

// Hands routines to the current engine's scheduler with this behaviour as their owner, while
// callers keep only handles. Invoke builds on the same path with a routine that waits once.
Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return Engine::Current().Routines().Start(this, std::move(routine));
}

void Behaviour::RestartRoutine(RoutineHandle& handle, Routine routine) {
  StopRoutine(handle);
  handle = StartRoutine(std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
  if (handle) Engine::Current().Routines().Stop(handle);
  handle = {};
}

void Behaviour::StopAllRoutines() {
  Engine::Current().Routines().StopAllOf(this);
}

bool Behaviour::IsRoutineRunning(const RoutineHandle& handle) const {
  return handle && Engine::Current().Routines().IsRunning(handle);
}

namespace {
// `call` is taken by value so that it lives in the coroutine frame across the wait; a reference
// could dangle by then.
Routine CallAfter(std::function<void()> call, double seconds) {
  co_await WaitForSeconds(seconds);
  call();
}
}  // namespace

RoutineHandle Behaviour::Invoke(std::function<void()> call, double seconds) {
  return StartRoutine(CallAfter(std::move(call), seconds));
}

}  // namespace wh
