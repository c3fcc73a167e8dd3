// Outline copying.
#include "platform/ui/Outline.h"

namespace wh {

std::unique_ptr<Component> Outline::Clone() const {
  auto copy = std::make_unique<Outline>();
  copy->effectColor = effectColor;
  copy->effectDistance = effectDistance;
  // The enabled flag switches the outline, so a copy without it could look different.
  copy->SetEnabled(IsEnabled());
  return copy;
}

}  // namespace wh
