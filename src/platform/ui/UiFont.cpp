// Font lookup and measuring with Dear ImGui's font atlas.
#include "platform/ui/UiFont.h"

#include <imgui.h>

#include <filesystem>

namespace wh {
namespace {

constexpr const char* kFontFile = "DejaVuSans.ttf";
constexpr const char* kFontDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                     "/usr/share/fonts/TTF"};

ImFont* ContextFont() {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  for (ImFont* font : atlas->Fonts) {
    if (font->ConfigData &&
        std::string_view(font->ConfigData->Name).find("DejaVuSans") != std::string_view::npos) {
      return font;
    }
  }
  return ImGui::GetFont();
}

// A context's font has no glyph advances until its atlas is built, which the first drawn frame
// does.
bool Measures(const ImFont* font) {
  return font && !font->IndexAdvanceX.empty();
}

// Built once and kept for the process: an atlas needs no context to rasterise and measure.
ImFont* PrivateFont() {
  static ImFontAtlas* atlas = [] {
    auto* a = new ImFontAtlas();
    std::string path = UiFont::FilePath();
    if (path.empty() || !a->AddFontFromFileTTF(path.c_str(), UiFont::kLoadPixels)) {
      a->AddFontDefault();
    }
    a->Build();
    return a;
  }();
  return atlas->Fonts[0];
}

}  // namespace

std::string UiFont::FilePath() {
  for (const char* dir : kFontDirs) {
    std::filesystem::path path = std::filesystem::path(dir) / kFontFile;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path.string();
  }
  return {};
}

ImFont* UiFont::Font() {
  if (ImGui::GetCurrentContext()) {
    if (ImFont* font = ContextFont(); Measures(font)) return font;
  }
  return PrivateFont();
}

float UiFont::TextWidth(float pixelSize, std::string_view text) {
  return Font()->CalcTextSizeA(pixelSize, 1e30f, 0.0f, text.data(), text.data() + text.size()).x;
}

}  // namespace wh
