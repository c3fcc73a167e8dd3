// Text copying.
#include "platform/ui/Text.h"

namespace wh {

std::unique_ptr<Component> Text::Clone() const {
  auto copy = std::make_unique<Text>();
  CopyGraphicTo(*copy);
  copy->text = text;
  copy->fontSize = fontSize;
  copy->alignment = alignment;
  copy->wrap = wrap;
  copy->richText = richText;
  return copy;
}

}  // namespace wh
