// The interface font: where it is installed and its metrics, so that what is measured without a
// window (the layout check, headless tests) is what a window draws.
#pragma once

#include <string>
#include <string_view>

struct ImFont;

namespace wh {

class UiFont {
 public:
  // The size the font is rasterised at; texts of other sizes scale it.
  static constexpr float kLoadPixels = 48.0f;

  // The DejaVu Sans file, or empty when it is not installed.
  static std::string FilePath();
  // The font texts are drawn with: the current ImGui context's DejaVu Sans (else its default
  // font). Without a context, a private atlas loaded the same way.
  static ImFont* Font();
  // The advance of `text` on one line at `pixelSize`.
  static float TextWidth(float pixelSize, std::string_view text);
};

}  // namespace wh
