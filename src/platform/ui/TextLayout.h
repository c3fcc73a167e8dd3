// How a text breaks into lines and where each line sits in its rectangle, exactly as it is
// drawn: the renderer draws these lines and the layout check measures them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

namespace wh {

class Text;

class TextLayout {
 public:
  // A word with its trailing space, in its run's colour.
  struct Piece {
    std::string_view text;
    Color color;
    float width = 0.0f;
  };
  struct Line {
    size_t begin = 0, end = 0;  // pieces [begin, end)
    float width = 0.0f;         // advance, trailing space included (alignment uses it)
    float inkWidth = 0.0f;      // without the trailing space
    Vector2 origin;             // top-left corner, screen pixels (y up)
  };

  // Lays `text` out in `screenRect` (screen pixels). The storage is kept between calls, so laying
  // out every text of a frame allocates nothing once it has grown.
  void Build(const Text& text, const Rect& screenRect);

  float PixelSize() const { return pixelSize_; }
  const std::vector<Piece>& Pieces() const { return pieces_; }
  // The lines in use (the vector may hold more).
  size_t LineCount() const { return lineCount_; }
  const Line& LineAt(size_t i) const { return lines_[i]; }
  // The extent of the drawn glyphs, or nothing for a text that draws none.
  bool DrawsAnything() const;
  Rect DrawnRect() const;

 private:
  void NewLine();
  void FinishLine();

  std::vector<Piece> pieces_;
  std::vector<Line> lines_;
  size_t lineCount_ = 0;
  float pixelSize_ = 0.0f;
};

}  // namespace wh
