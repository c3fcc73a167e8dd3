/*
 * Reduces a binding to one amount from 0 to 1, with a held key taking precedence over the axis.
 */
#include "vehicle/DesktopBinding.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace wh {

float DesktopBinding::Amount() const {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return 0.0f;
  const InputState& input = engine->GetInput();
  for (Key key : keys) {
    if (input.GetKey(key)) return 1.0f;
  }
  if (axis.empty()) return 0.0f;
  // With axisSign -1, a reading of -0.7 gives 0.7 and +0.7 gives 0.
  return std::clamp(input.GetAxis(axis) * axisSign, 0.0f, 1.0f);
}

}  // namespace wh
