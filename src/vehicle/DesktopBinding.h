// Desktop play on the on-screen controls: the keys and the half of a named axis (a gamepad
// stick or trigger) that make a control read as held, so every touch rule applies unchanged.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace wh {

struct DesktopBinding {
  // An axis past this reads as a held key.
  static constexpr float kHeldThreshold = 0.5f;

  std::vector<Key> keys;
  // Empty for none.
  std::string axis;
  // -1 binds the negative half of the axis (a stick pushed left).
  float axisSign = 1.0f;

  // 1 while a key is held, else how far the axis is pushed along axisSign (0..1).
  float Amount() const;
  bool Held() const { return Amount() >= kHeldThreshold; }
  bool Empty() const { return keys.empty() && axis.empty(); }
};

}  // namespace wh
