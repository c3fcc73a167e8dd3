// Word wrapping at spaces and explicit line breaks; a word longer than the width keeps its own
// line and runs past the edge. Lines are one font size apart.
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFont.h"

namespace wh {

// Cuts a text's runs into word pieces, groups them into lines and gives each line its top-left
// corner. Build drives it: NewLine closes the open line and starts another, FinishLine closes the
// last, and placing comes at the end because it needs the final line count and widths. Pieces are
// views into the text's runs, so they hold only while those runs stay unchanged.
void TextLayout::NewLine() {
  if (lineCount_ > 0) FinishLine();
  if (lines_.size() <= lineCount_) lines_.emplace_back();
  lines_[lineCount_] = Line{};
  lines_[lineCount_].begin = lines_[lineCount_].end = pieces_.size();
  ++lineCount_;
}

void TextLayout::FinishLine() {
  Line& line = lines_[lineCount_ - 1];
  line.end = pieces_.size();
  line.inkWidth = line.width;
  if (line.end > line.begin) {
    std::string_view last = pieces_[line.end - 1].text;
    size_t kept = last.find_last_not_of(' ');
    // A piece made only of spaces has no last letter, so all of it counts as trailing.
    std::string_view trailing = kept == std::string_view::npos ? last : last.substr(kept + 1);
    if (!trailing.empty()) line.inkWidth -= UiFont::TextWidth(pixelSize_, trailing);
  }
}

void TextLayout::Build(const Text& text, const Rect& r) {
  pieces_.clear();
  lineCount_ = 0;
  pixelSize_ = text.fontSize * text.GetRectTransform()->ScaleFactor();
  if (text.text.empty() || pixelSize_ <= 0.5f) return;
  NewLine();
  const float maxWidth = text.wrap ? r.width : 1e30f;
  for (const TextRun& run : text.Runs()) {
    std::string_view rest = run.text;
    while (!rest.empty()) {
      if (rest.front() == '\n') {
        NewLine();
        rest.remove_prefix(1);
        continue;
      }
      size_t end = rest.find_first_of(" \n");
      // A space stays with the word before it, a line break is left for the next pass: "a b\n"
      // gives "a ", "b", then a new line.
      size_t take =
          end == std::string_view::npos ? rest.size() : (rest[end] == ' ' ? end + 1 : end);
      std::string_view word = rest.substr(0, take);
      rest.remove_prefix(take);
      float w = UiFont::TextWidth(pixelSize_, word);
      Line* line = &lines_[lineCount_ - 1];
      // The width test keeps a word too long for any line from leaving an empty line before it;
      // the half pixel absorbs rounding.
      if (line->width > 0.0f && line->width + w > maxWidth + 0.5f) {
        NewLine();
        // NewLine may grow lines_ and move its elements, so the pointer is fetched again.
        line = &lines_[lineCount_ - 1];
      }
      pieces_.push_back({word, run.color, w});
      line->width += w;
    }
  }
  FinishLine();

  int anchor = static_cast<int>(text.alignment);
  // Relies on the order of TextAnchor: MiddleRight is 5, giving column 2 and row 1.
  int column = anchor % 3, row = anchor / 3;  // row 0 upper, 2 lower
  float total = pixelSize_ * static_cast<float>(lineCount_);
  // For the middle row, three lines of 20 pixels total 60, so the top lies 30 above the centre.
  float top = row == 0 ? r.YMax() : row == 1 ? r.Center().y + total * 0.5f : r.YMin() + total;
  for (size_t i = 0; i < lineCount_; ++i) {
    Line& line = lines_[i];
    float x = column == 0   ? r.XMin()
              : column == 1 ? r.Center().x - line.width * 0.5f
                            : r.XMax() - line.width;
    line.origin = {x, top - pixelSize_ * static_cast<float>(i)};
  }
}

bool TextLayout::DrawsAnything() const {
  for (size_t i = 0; i < lineCount_; ++i) {
    if (lines_[i].inkWidth > 0.0f) return true;
  }
  return false;
}

Rect TextLayout::DrawnRect() const {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (size_t i = 0; i < lineCount_; ++i) {
    const Line& line = lines_[i];
    if (line.inkWidth <= 0.0f) continue;
    x0 = std::min(x0, line.origin.x);
    x1 = std::max(x1, line.origin.x + line.inkWidth);
    y0 = std::min(y0, line.origin.y - pixelSize_);
    y1 = std::max(y1, line.origin.y);
  }
  // The starting extremes are still crossed when no line had ink.
  if (x0 > x1) return {};
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace wh
