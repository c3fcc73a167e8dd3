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

namespace contact_detail {

template <typename Base, typename... Declared>
constexpr bool AnyRedeclared() {
  return (!std::is_same_v<Declared, Base> || ...);
}

}  // namespace contact_detail

// A hook's member pointer keeps Behaviour's type unless some class between Behaviour and T
// declares the hook again. A hook that cannot be named from here (not public, or overloaded)
// counts as overridden, so the answer errs towards delivering.
template <typename T>
constexpr uint8_t ContactHooksOf() {
  using contact_detail::AnyRedeclared;
  bool triggers = true, collisions = true;
  if constexpr (requires { &T::OnTriggerEnter, &T::OnTriggerStay, &T::OnTriggerExit; }) {
    triggers = AnyRedeclared<void (Behaviour::*)(Collider*), decltype(&T::OnTriggerEnter),
                             decltype(&T::OnTriggerStay), decltype(&T::OnTriggerExit)>();
  }
  if constexpr (requires { &T::OnCollisionEnter, &T::OnCollisionStay, &T::OnCollisionExit; }) {
    collisions =
        AnyRedeclared<void (Behaviour::*)(const Collision&), decltype(&T::OnCollisionEnter),
                      decltype(&T::OnCollisionStay), decltype(&T::OnCollisionExit)>();
  }
  return (triggers ? kTriggerHooks : kNoContactHooks) |
         (collisions ? kCollisionHooks : kNoContactHooks);
}

}  // namespace wh
