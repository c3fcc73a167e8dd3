// A text label: content with optional colour mark-up, size, colour, alignment and wrapping.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace wh {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  // Labels let pointers through to what lies under them (a button under its caption).
  Text() { raycastTarget = false; }

  // As written, mark-up included.
  std::string text;
  // In canvas units.
  float fontSize = 32.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Breaks lines at spaces to fit the width; otherwise lines run past the edges.
  bool wrap = true;
  // Whether colour tags are interpreted (else shown as written).
  bool richText = true;

  // The runs to draw, parsed again only when the text, colour or mark-up flag changed.
  const std::vector<TextRun>& Runs() const;

  std::unique_ptr<Component> Clone() const override;

 private:
  mutable std::vector<TextRun> runs_;
  mutable std::string parsedText_;
  mutable Color parsedColor_;
  mutable bool parsedRich_ = false;
  mutable bool parsed_ = false;
};

}  // namespace wh
