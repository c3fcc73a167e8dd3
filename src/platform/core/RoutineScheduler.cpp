// Slots stay in start order, so routines resume in a reproducible order each frame.
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace wh {

RoutineScheduler::~RoutineScheduler() {
  for (Slot& slot : slots_) {
    if (slot.coroutine) slot.coroutine.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner || !owner->gameObject->ActiveInHierarchy()) {
    Log::Warning("Routine not started: '{}' is inactive",
                 owner ? owner->gameObject->name : std::string("(no owner)"));
    h.destroy();
    return {};
  }
  uint64_t id = nextId_++;
  slots_.push_back(Slot{h, owner, owner->Life(), id});
  // The body runs at once up to its first wait. Look the slot up again afterwards: the body
  // may have started routines of its own and moved the vector.
  Slot& slot = slots_.back();
  if (!Advance(slot)) {
    if (Slot* s = Find(id)) s->stopped = true;
    hasStopped_ = true;
  }
  return RoutineHandle{id};
}

bool RoutineScheduler::Advance(Slot& slotRef) {
  uint64_t id = slotRef.id;
  Routine::Handle h = slotRef.coroutine;
  slotRef.running = true;
  h.resume();
  Slot* slot = Find(id);
  slot->running = false;
  if (h.done() || slot->stopped) return false;
  Arm(h.promise());
  return true;
}

void RoutineScheduler::Arm(Routine::promise_type& p) const {
  switch (p.waitKind) {
    case WaitKind::GameTime:
      p.waitUntil = clock_.Time() + p.waitSeconds;
      break;
    case WaitKind::RealTime:
      p.waitUntil = clock_.UnscaledTime() + p.waitSeconds;
      break;
    case WaitKind::NextFrame:
      p.waitUntil = static_cast<double>(clock_.FrameCount());
      break;
    default:
      break;
  }
}

bool RoutineScheduler::IsDue(const Routine::promise_type& p) const {
  switch (p.waitKind) {
    case WaitKind::None:
      return true;
    case WaitKind::NextFrame:
      return static_cast<double>(clock_.FrameCount()) > p.waitUntil;
    // The tolerance keeps sums of frame times from slipping a wake by one frame.
    case WaitKind::GameTime:
      return clock_.Time() >= p.waitUntil - 1e-9;
    case WaitKind::RealTime:
      return clock_.UnscaledTime() >= p.waitUntil - 1e-9;
    case WaitKind::Condition: {
      bool value = p.condition ? p.condition() : true;
      return p.conditionWhile ? !value : value;
    }
  }
  return true;
}

void RoutineScheduler::ResumeDue() {
  const size_t count = slots_.size();
  resuming_ = true;
  for (size_t i = 0; i < count; ++i) {
    Slot& slot = slots_[i];
    if (slot.stopped) continue;
    if (!slot.ownerLife->object || !slot.owner->gameObject->ActiveInHierarchy()) {
      slot.stopped = true;
      hasStopped_ = true;
      continue;
    }
    if (!IsDue(slot.coroutine.promise())) continue;
    if (!Advance(slot)) {
      slots_[i].stopped = true;
      hasStopped_ = true;
    }
  }
  resuming_ = false;
  Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (Slot* slot = Find(handle.id)) {
    slot->stopped = true;
    hasStopped_ = true;
    if (!slot->running) Compact();
  }
}

void RoutineScheduler::StopAllOf(const Behaviour* owner) {
  bool any = false;
  for (Slot& slot : slots_) {
    if (slot.owner == owner && !slot.stopped) {
      slot.stopped = true;
      any = true;
    }
  }
  if (any) {
    hasStopped_ = true;
    Compact();
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Slot* slot = Find(handle.id);
  return slot && !slot->stopped;
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.stopped; }));
}

RoutineScheduler::Slot* RoutineScheduler::Find(uint64_t id) {
  // Ids grow with the vector's order, so a binary search finds the slot.
  auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                             [](const Slot& s, uint64_t v) { return s.id < v; });
  return (it != slots_.end() && it->id == id) ? &*it : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(uint64_t id) const {
  return const_cast<RoutineScheduler*>(this)->Find(id);
}

void RoutineScheduler::Compact() {
  if (!hasStopped_ || resuming_) return;
  // A coroutine that is running right now (it stopped itself, or its owner was deactivated
  // from inside it) is destroyed later, once it has suspended.
  bool anyRunning =
      std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.running; });
  if (anyRunning) return;
  for (Slot& slot : slots_) {
    if (slot.stopped && slot.coroutine) {
      slot.coroutine.destroy();
      slot.coroutine = {};
    }
  }
  std::erase_if(slots_, [](const Slot& s) { return s.stopped; });
  hasStopped_ = false;
}

}  // namespace wh
