// Which contact and trigger callbacks a behaviour type overrides, read from the type when the
// behaviour is added, so contact delivery visits only the behaviours that listen.
#pragma once

#include <cstdint>
#include <type_traits>

namespace wh {

class Behaviour;
class Collider;
struct Collision;

enum ContactHooks : uint8_t {
  kNoContactHooks = 0,
  kTriggerHooks = 1 << 0,    // OnTriggerEnter, OnTriggerStay, OnTriggerExit
  kCollisionHooks = 1 << 1,  // OnCollisionEnter, OnCollisionStay, OnCollisionExit
  kAllContactHooks = kTriggerHooks | kCollisionHooks,
};

// A hook's member pointer keeps Behaviour's type unless some class between Behaviour and T
// declares the hook again. A hook that cannot be named from here (not public, or overloaded)
// counts as overridden, so the answer errs towards delivering.
template <typename T>
constexpr uint8_t ContactHooksOf() {
  uint8_t hooks = kNoContactHooks;
  if constexpr (requires { &T::OnTriggerEnter, &T::OnTriggerStay, &T::OnTriggerExit; }) {
    using Base = void (Behaviour::*)(Collider*);
    if (!std::is_same_v<decltype(&T::OnTriggerEnter), Base> ||
        !std::is_same_v<decltype(&T::OnTriggerStay), Base> ||
        !std::is_same_v<decltype(&T::OnTriggerExit), Base>)
      hooks |= kTriggerHooks;
  } else {
    hooks |= kTriggerHooks;
  }
  if constexpr (requires { &T::OnCollisionEnter, &T::OnCollisionStay, &T::OnCollisionExit; }) {
    using Base = void (Behaviour::*)(const Collision&);
    if (!std::is_same_v<decltype(&T::OnCollisionEnter), Base> ||
        !std::is_same_v<decltype(&T::OnCollisionStay), Base> ||
        !std::is_same_v<decltype(&T::OnCollisionExit), Base>)
      hooks |= kCollisionHooks;
  } else {
    hooks |= kCollisionHooks;
  }
  return hooks;
}

}  // namespace wh
