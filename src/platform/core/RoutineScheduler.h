// Owns every running routine and resumes each once its wait is over, after the per-frame updates.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace wh {

class Behaviour;
class Clock;
struct ObjectLife;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();

  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Behaviour* owner);
  bool IsRunning(RoutineHandle handle) const;
  // Resumes every routine whose wait is over; routines started meanwhile wait for the next frame.
  void ResumeDue();
  size_t RunningCount() const;

 private:
  struct Slot {
    Routine::Handle coroutine;
    Behaviour* owner = nullptr;
    std::shared_ptr<ObjectLife> ownerLife;
    uint64_t id = 0;
    bool stopped = false;
    bool running = false;  // inside resume(): destruction waits until it suspends
  };

  // Runs the coroutine to its next wait; returns false once it is done.
  bool Advance(Slot& slot);
  bool IsDue(const Routine::promise_type& p) const;
  void Arm(Routine::promise_type& p) const;
  Slot* Find(uint64_t id);
  const Slot* Find(uint64_t id) const;
  void Compact();

  const Clock& clock_;
  std::vector<Slot> slots_;
  uint64_t nextId_ = 1;
  bool hasStopped_ = false;
  bool resuming_ = false;  // no compaction while ResumeDue walks the slots
};

}  // namespace wh
