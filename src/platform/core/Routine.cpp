// Routine ownership: a Routine destroys its coroutine unless it was handed to the scheduler.
#include "platform/core/Routine.h"

#include <stdexcept>

#include "platform/core/Log.h"

namespace wh {

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error("Routine ended by an exception: {}", e.what());
  } catch (...) {
    Log::Error("Routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

}  // namespace wh
