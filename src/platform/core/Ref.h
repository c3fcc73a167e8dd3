// A handle to a scene object or component that reads as absent once its target is destroyed.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace wh {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, so fields can be assigned from pointers
    if (target) {
      ptr_ = target;
      life_ = static_cast<const Object*>(target)->Life();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
  // The target as an engine object, usable where T is only declared (to ask it for an
  // interface of its own with dynamic_cast).
  Object* Target() const { return life_ ? life_->object : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }  // NOLINT

  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace wh
