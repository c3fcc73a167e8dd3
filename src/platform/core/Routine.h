// Waiting routines: C++20 coroutines owned by a behaviour and resumed by the engine each
// frame once their wait is over. A routine's body runs at once up to its first wait.
//
//   Routine Blink() { while (true) { lamp->SetActive(!lamp->ActiveSelf()); co_await
//   WaitForSeconds(0.5f); } } blinkRoutine = StartRoutine(Blink());
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace wh {

enum class WaitKind { None, NextFrame, GameTime, RealTime, Condition };

class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double waitUntil = 0.0;           // clock value at which a timed wait ends
    double waitSeconds = 0.0;         // requested length; the scheduler turns it into waitUntil
    std::function<bool()> condition;  // resume once this returns true
    bool conditionWhile = false;      // resume once it returns false instead

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Identifies one run of a routine. A default handle names no routine.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace routine_detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> condition;
  bool whileCondition = false;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.waitKind = kind;
    p.waitSeconds = seconds;
    p.condition = std::move(condition);
    p.conditionWhile = whileCondition;
    p.waitUntil = -1.0;  // filled in by the scheduler from the right clock
  }
  void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Resume on the next frame.
inline routine_detail::WaitAwaiter NextFrame() {
  return {WaitKind::NextFrame, 0.0, {}, false};
}
// Resume once this much scaled game time has passed (frozen while the time scale is 0).
inline routine_detail::WaitAwaiter WaitForSeconds(double seconds) {
  return {WaitKind::GameTime, seconds, {}, false};
}
// Resume once this much unscaled time has passed (goes on while the game is paused).
inline routine_detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
  return {WaitKind::RealTime, seconds, {}, false};
}
inline routine_detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Condition, 0.0, std::move(condition), false};
}
inline routine_detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
  return {WaitKind::Condition, 0.0, std::move(condition), true};
}

}  // namespace wh
