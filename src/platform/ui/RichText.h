// Colour mark-up in texts: "<color=#RRGGBB>...</color>" (or #RRGGBBAA), nested. Tags that are
// not colour tags, and a close tag with nothing open, are shown as written; tags still open at
// the end close there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace wh {

struct TextRun {
  std::string text;
  Color color;
};

class RichText {
 public:
  // Runs of text in their colours, in order; neighbouring runs of one colour are merged.
  static std::vector<TextRun> Parse(std::string_view text, const Color& baseColor);
  // The text as shown, without the colour tags.
  static std::string StripTags(std::string_view text);
};

}  // namespace wh
