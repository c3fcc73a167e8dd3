// The colour mark-up parser.
#include "platform/ui/RichText.h"

namespace wh {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// The colour of an opening tag at `text` (which starts with "<color="), and its length.
bool ParseOpenTag(std::string_view text, Color& color, size_t& length) {
  size_t end = text.find('>');
  if (end == std::string_view::npos) return false;
  std::string_view value = text.substr(kOpen.size(), end - kOpen.size());
  // Quotes are dropped only as a pair, so "#FF0000" reads the same with or without them.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  // A colour name is refused here, and Parse then shows the tag as written.
  if (value.empty() || value.front() != '#') return false;
  auto parsed = Color::FromHex(value);
  if (!parsed) return false;
  color = *parsed;
  // Counts through the closing bracket: <color=#FF0000> gives 15.
  length = end + 1;
  return true;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, const Color& baseColor) {
  std::vector<TextRun> runs;
  std::vector<Color> stack;
  auto current = [&]() -> const Color& { return stack.empty() ? baseColor : stack.back(); };
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    // Merging also joins a literal "<" to the text around it, since each is appended separately.
    if (!runs.empty() && runs.back().color == current()) {
      runs.back().text += piece;
    } else {
      runs.push_back({std::string(piece), current()});
    }
  };
  size_t i = 0;
  while (i < text.size()) {
    size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) {
      append(text.substr(i));
      break;
    }
    append(text.substr(i, lt - i));
    std::string_view rest = text.substr(lt);
    Color color;
    size_t length = 0;
    if (rest.starts_with(kOpen) && ParseOpenTag(rest, color, length)) {
      stack.push_back(color);
      i = lt + length;
    } else if (rest.starts_with(kClose) && !stack.empty()) {
      stack.pop_back();
      i = lt + kClose.size();
    } else {
      // Only the bracket is consumed, so a tag right behind it still counts: "<<color=#FF0000>a"
      // shows a plain "<" and then a red "a".
      append("<");
      i = lt + 1;
    }
  }
  return runs;
}

std::string RichText::StripTags(std::string_view text) {
  std::string plain;
  // Any base colour would do, as only the text of the runs is kept.
  for (const TextRun& run : Parse(text, Color::White())) plain += run.text;
  return plain;
}

}  // namespace wh
