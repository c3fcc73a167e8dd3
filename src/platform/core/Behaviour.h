// The base of the game's components: per-frame, per-physics-step and late hooks, contact and
// trigger callbacks, and waiting routines owned by the behaviour.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/ContactHooks.h"
#include "platform/core/Routine.h"

namespace wh {

class Collider;
struct Collision;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  // Starts a routine owned by this behaviour; its body runs now up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  // Stops the previous run held in `handle` (if any) and starts a new one into it.
  void RestartRoutine(RoutineHandle& handle, Routine routine);
  // Stops the run and clears the handle. Safe for finished or empty handles.
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  bool IsRoutineRunning(const RoutineHandle& handle) const;

  // Calls `call` after `seconds` of game time (a routine, so it stops with the object).
  RoutineHandle Invoke(std::function<void()> call, double seconds);
  void CancelInvoke(RoutineHandle& handle) { StopRoutine(handle); }

  bool HasStarted() const { return started_; }
  // The contact and trigger hooks this behaviour's type overrides (ContactHooks bits).
  uint8_t ContactHookMask() const { return contactHooks_; }

  // Engine hooks; the engine calls these, game code overrides them.
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider* other) { (void)other; }
  virtual void OnTriggerStay(Collider* other) { (void)other; }
  virtual void OnTriggerExit(Collider* other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
  virtual void OnAnimatorIK(int layerIndex) { (void)layerIndex; }
  virtual void OnApplicationPause(bool paused) { (void)paused; }

 private:
  friend class Engine;
  friend class GameObject;
  bool started_ = false;
  uint8_t contactHooks_ = kAllContactHooks;
  // Position in the engine's list of running behaviours, -1 when not in it.
  int runIndex_ = -1;
};

}  // namespace wh
