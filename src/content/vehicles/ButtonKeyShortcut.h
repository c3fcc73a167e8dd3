// Desktop play: a key (or a gamepad button acting as one) clicks the on-screen button it sits
// on, while that button is shown and interactable, so the button's own handler does the work.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Engine.h"

namespace wh {

class ButtonKeyShortcut : public Behaviour {
 public:
  std::vector<Key> keys;
  // When set, the keys act only while it returns true.
  std::function<bool()> actsWhen;

 protected:
  void Update() override;
};

}  // namespace wh
