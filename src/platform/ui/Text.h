// A text label: content with optional colour mark-up, size, colour, alignment and wrapping.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Graphic.h"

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

  std::unique_ptr<Component> Clone() const override;
};

}  // namespace wh
