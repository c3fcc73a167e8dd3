// Finds texts a player could not read as laid out: drawn over another text, running out of the
// element that holds them or off the screen, or cut by a panel drawn over them. Texts are measured
// as they are drawn (font, size, wrapping, alignment), not by their rectangles.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace wh {

class Console;

struct LayoutIssue {
  // PartlyCovered: an opaque rectangle drawn later (a panel) cuts through the text.
  enum class Kind { Overlap, OutsideParent, OutsideScreen, PartlyCovered };
  Kind kind = Kind::Overlap;
  std::string path;  // the text's object, "Canvas/Panel/Label"
  std::string text;
  Rect drawn;  // screen pixels
  // The other text of an overlap, or the parent a text leaves, or the rectangle over it.
  std::string otherPath;
  std::string otherText;
  Rect other;

  std::string Describe() const;
};

class LayoutCheck {
 public:
  // Screen pixels a text may stray before it counts (rounding of the font's advances).
  static constexpr float kSlack = 0.5f;

  // Every issue of the open canvases at the current screen size, in draw order.
  static std::vector<LayoutIssue> Run();
  // At another screen size (the canvases' scalers apply); the input's size is put back after.
  static std::vector<LayoutIssue> Run(int screenWidth, int screenHeight);
  // One line per issue, or a line saying the layout is clean.
  static std::string Report(const std::vector<LayoutIssue>& issues);
  // "ui.layout [WIDTH HEIGHT]": prints the report for the open scene; fails when it lists issues.
  static void RegisterConsoleCommand(Console& console);
};

}  // namespace wh
