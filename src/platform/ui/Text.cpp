// Text copying.
#include "platform/ui/Text.h"

namespace wh {

// Caches the runs a label is drawn from, rebuilding them inside a const call when an input differs
// from the copy kept at the last parse, and clones labels.
const std::vector<TextRun>& Text::Runs() const {
  if (!parsed_ || parsedText_ != text || parsedColor_ != color || parsedRich_ != richText) {
    if (richText) {
      runs_ = RichText::Parse(text, color);
    } else {
      runs_.assign(1, TextRun{text, color});
    }
    parsedText_ = text;
    parsedColor_ = color;
    parsedRich_ = richText;
    parsed_ = true;
  }
  return runs_;
}

std::unique_ptr<Component> Text::Clone() const {
  auto copy = std::make_unique<Text>();
  CopyGraphicTo(*copy);
  // The cache stays behind; the copy parses on its first Runs call.
  copy->text = text;
  copy->fontSize = fontSize;
  copy->alignment = alignment;
  copy->wrap = wrap;
  copy->richText = richText;
  return copy;
}

}  // namespace wh
