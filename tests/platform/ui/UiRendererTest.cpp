// Drawing with a real ImGui context (no window): every element kind produces geometry, and
// nothing happens without a context.
#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"

namespace wh {
namespace {

TEST(UiRendererTest, DrawsElementsIntoTheBackgroundList) {
  Engine engine;
  Canvas* canvas = UiBuilder::CreateCanvas("Canvas");
  Image* bar = UiBuilder::CreateImage("Bar", canvas->transform, Color::Green(), Sprite::Ring(0.2f));
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Radial360;
  bar->SetFillAmount(0.4f);
  bar->gameObject->AddComponent<Outline>();
  UiBuilder::CreateText("Label", canvas->transform, "<color=#FFB737>DRIVER:</color> HELLO THERE");

  UiRenderer::Draw(UiSystem::Get());  // no context: must not crash or draw

  ImGui::CreateContext();
  bool dejaVu = UiRenderer::LoadFonts();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no window positions left behind in the working directory
  io.DisplaySize = {1920, 1080};
  unsigned char* pixels;
  int w, h;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  ImGui::NewFrame();
  UiSystem::Get().Draw();
  int withAll = ImGui::GetBackgroundDrawList()->VtxBuffer.Size;
  ImGui::EndFrame();

  ImGui::NewFrame();
  canvas->gameObject->SetActive(false);
  UiSystem::Get().Draw();
  int hidden = ImGui::GetBackgroundDrawList()->VtxBuffer.Size;
  ImGui::EndFrame();
  ImGui::DestroyContext();

  EXPECT_TRUE(dejaVu) << "DejaVu Sans should be installed (fonts-dejavu-core)";
  EXPECT_GT(withAll, 200);  // ring segments, outline, glyph quads
  EXPECT_EQ(hidden, 0);
}

}  // namespace
}  // namespace wh
