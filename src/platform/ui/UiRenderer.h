// Draws the canvases with Dear ImGui draw lists (into the background list, under any debug
// windows) and DejaVu fonts. The window front end owns the ImGui context: it calls LoadFonts
// once before its first ImGui::NewFrame, and renders after the systems have drawn.
#pragma once

namespace wh {

class UiSystem;

class UiRenderer {
 public:
  // Adds DejaVu Sans to the current context's font atlas; false (with a warning) when there
  // is no context or the font file is missing, and then ImGui's own font is used.
  static bool LoadFonts();
  // Does nothing without a current ImGui context.
  static void Draw(const UiSystem& system);
};

}  // namespace wh
