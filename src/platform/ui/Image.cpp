// Image fill clamping and copying.
#include "platform/ui/Image.h"

#include "platform/core/MathUtil.h"

namespace wh {

void Image::SetFillAmount(float amount) {
  // Only a value that is not a number differs from itself, so this catches it before the clamp.
  fillAmount_ = amount == amount ? Mathf::Clamp01(amount) : 0.0f;
}

std::unique_ptr<Component> Image::Clone() const {
  auto copy = std::make_unique<Image>();
  CopyGraphicTo(*copy);
  copy->fillOrigin = fillOrigin;
  copy->fillClockwise = fillClockwise;
  // The copy shares the sprite with the original; it does not duplicate it.
  copy->sprite = sprite;
  copy->type = type;
  copy->fillMethod = fillMethod;
  copy->fillAmount_ = fillAmount_;
  return copy;
}

}  // namespace wh
