// Drawing of images (shapes, pictures, fills), texts (rich-text runs, wrapping, alignment) and
// outlines. Screen coordinates have y up; ImGui's have y down, so y flips at the last step.
#include "platform/ui/UiRenderer.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiSystem.h"

namespace wh {
namespace {

// Turns the interface's nodes into ImGui draw-list commands. LoadFonts puts the font into ImGui's
// atlas and, like Draw, needs a current context. Draw makes a Painter, which carries the draw list
// and the screen height for flipping y, then visits the nodes and passes each enabled image, text,
// raw image or outline to its own function. Images end in DrawShape or DrawRadial, which both take
// curved edges from EdgePoint. Node alpha is multiplied into each colour on the way.
constexpr int kCircleSegments = 64;

struct Painter {
  ImDrawList* list;
  float screenHeight;

  ImVec2 P(const Vector2& p) const { return {p.x, screenHeight - p.y}; }
  // The flip swaps top and bottom, so ImGui's minimum corner comes from YMax: on a screen 1080
  // high, a rectangle from y 100 to 300 becomes 780 to 980.
  ImVec2 Min(const Rect& r) const { return {r.XMin(), screenHeight - r.YMax()}; }
  ImVec2 Max(const Rect& r) const { return {r.XMax(), screenHeight - r.YMin()}; }
};

ImU32 ToImColor(const Color& c) {
  Color32 b = Color32::FromColor(c);
  return IM_COL32(b.r, b.g, b.b, b.a);
}

Vector2 Rotate(const Vector2& p, const Vector2& centre, float degrees) {
  if (degrees == 0.0f) return p;
  float r = degrees * Mathf::kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  Vector2 d = p - centre;
  // Counter-clockwise with y up: an offset of (1, 0) turned by 90 degrees becomes (0, 1). It has
  // to happen before Painter flips y, or the turn would be mirrored.
  return centre + Vector2{d.x * c - d.y * s, d.x * s + d.y * c};
}

// The point on the shape's edge in the direction `angle` (degrees, counter-clockwise from +x).
Vector2 EdgePoint(const Rect& r, Sprite::Shape shape, float angle, float radiusFraction = 1.0f) {
  Vector2 c = r.Center();
  float a = angle * Mathf::kDeg2Rad;
  Vector2 dir{std::cos(a), std::sin(a)};
  // A fraction below 1 gives the same outline shrunk towards the centre, used for a ring's inner
  // edge.
  Vector2 half = r.Size() * 0.5f * radiusFraction;
  if (shape == Sprite::Shape::Ellipse || shape == Sprite::Shape::Ring) {
    // Each axis is scaled by its own half size, so on a stretched ellipse the point is not exactly
    // at `angle`: half sizes 100 and 50 at 45 degrees give about (71, 35).
    return c + Vector2::Scale(dir, half);
  }
  // Along the ray until it meets the rectangle's border.
  float tx = std::fabs(dir.x) > 1e-6f ? half.x / std::fabs(dir.x) : 1e30f;
  // A ray almost parallel to a side never meets it, and the huge distance lets the other axis win.
  float ty = std::fabs(dir.y) > 1e-6f ? half.y / std::fabs(dir.y) : 1e30f;
  // The nearer border is hit first: half sizes 100 and 50 at 45 degrees give distances of about
  // 141 and 71, so the point is (50, 50) from the centre.
  return c + dir * std::min(tx, ty);
}

void DrawShape(const Painter& p, const Rect& r, const Sprite* sprite, ImU32 col, float rotation,
               void* texture) {
  Sprite::Shape shape = sprite ? sprite->GetShape() : Sprite::Shape::Rectangle;
  Vector2 pivot = r.Center();
  switch (shape) {
    case Sprite::Shape::Ellipse: {
      ImVec2 pts[kCircleSegments];
      for (int i = 0; i < kCircleSegments; ++i)
        pts[i] = p.P(EdgePoint(r, shape, 360.0f * i / kCircleSegments));
      p.list->AddConvexPolyFilled(pts, kCircleSegments, col);
      return;
    }
    case Sprite::Shape::Ring: {
      // Thickness counts inwards from the edge: 0.25 puts the inner edge at 0.75 of the radius.
      float inner = 1.0f - sprite->Thickness();
      for (int i = 0; i < kCircleSegments; ++i) {
        // Each quad ends at the angle where the next begins, so the band closes without gaps. A
        // ring is not convex and cannot be one filled polygon like the ellipse.
        float a0 = 360.0f * i / kCircleSegments, a1 = 360.0f * (i + 1) / kCircleSegments;
        p.list->AddQuadFilled(p.P(EdgePoint(r, shape, a0)), p.P(EdgePoint(r, shape, a1)),
                              p.P(EdgePoint(r, shape, a1, inner)),
                              p.P(EdgePoint(r, shape, a0, inner)), col);
      }
      return;
    }
    case Sprite::Shape::RoundedRectangle:
      // AddRectFilled draws only upright rectangles, so a turned one leaves the switch and becomes
      // a quad with square corners.
      if (rotation == 0.0f) {
        float radius = sprite->CornerRadius() * std::min(r.width, r.height);
        p.list->AddRectFilled(p.Min(r), p.Max(r), col, radius);
        return;
      }
      break;
    default:
      break;
  }
  // Counter-clockwise from the bottom left; the texture coordinates below follow the same order.
  Vector2 corners[4] = {
      {r.XMin(), r.YMin()}, {r.XMax(), r.YMin()}, {r.XMax(), r.YMax()}, {r.XMin(), r.YMax()}};
  ImVec2 q[4];
  for (int i = 0; i < 4; ++i) q[i] = p.P(Rotate(corners[i], pivot, rotation));
  if (texture) {
    // Pixel rows start at the top: uv (0,0) is the top-left corner.
    p.list->AddImageQuad(reinterpret_cast<ImTextureID>(texture), q[0], q[1], q[2], q[3], {0, 1},
                         {1, 1}, {1, 0}, {0, 0}, col);
  } else {
    p.list->AddQuadFilled(q[0], q[1], q[2], q[3], col);
  }
}

// Draws the filled part as a fan around the centre, or as a band of quads when the shape has a
// hole.
void DrawRadial(const Painter& p, const Image& image, const Rect& r, ImU32 col) {
  Sprite::Shape shape = image.sprite ? image.sprite->GetShape() : Sprite::Shape::Rectangle;
  static constexpr float kOriginAngle[4] = {270.0f, 0.0f, 90.0f,
                                            180.0f};  // bottom, right, top, left
  float start = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
  // Angles grow counter-clockwise, so clockwise is a negative sweep: origin 2 with an amount of
  // 0.25 starts at 90 degrees and ends at 0, the top right quarter.
  float sweep = 360.0f * image.FillAmount() * (image.fillClockwise ? -1.0f : 1.0f);
  // Steps shrink with the amount, 16 for a quarter, and at least one keeps the divisions below
  // valid.
  int steps = std::max(1, static_cast<int>(std::ceil(kCircleSegments * image.FillAmount())));
  // Reading the sprite needs no null check here, because a missing sprite counts as a rectangle.
  float inner = shape == Sprite::Shape::Ring ? 1.0f - image.sprite->Thickness() : 0.0f;
  ImVec2 centre = p.P(r.Center());
  for (int i = 0; i < steps; ++i) {
    float a0 = start + sweep * i / steps, a1 = start + sweep * (i + 1) / steps;
    ImVec2 o0 = p.P(EdgePoint(r, shape, a0)), o1 = p.P(EdgePoint(r, shape, a1));
    if (inner > 0.0f) {
      p.list->AddQuadFilled(o0, o1, p.P(EdgePoint(r, shape, a1, inner)),
                            p.P(EdgePoint(r, shape, a0, inner)), col);
    } else {
      p.list->AddTriangleFilled(centre, o0, o1, col);
    }
  }
}

void DrawRawImage(const Painter& p, const RawImage& raw, const UiSystem::Node& node) {
  if (!raw.texture || raw.texture->NativeTexture() == 0) return;
  Color tint = raw.color;
  tint.a *= node.alpha;
  if (tint.a <= 0.0f) return;
  // Render textures are stored bottom row first.
  p.list->AddImage(reinterpret_cast<ImTextureID>(raw.texture->NativeTexture()),
                   p.Min(node.screenRect), p.Max(node.screenRect), {0, 1}, {1, 0}, ToImColor(tint));
}

void DrawImage(const Painter& p, const UiSystem& system, const Image& image,
               const UiSystem::Node& node) {
  Color tint = image.color;
  // A selectable may sit beside an image it does not control, so the tint applies only to its own
  // target.
  if (auto* selectable = image.gameObject->GetComponent<Selectable>();
      selectable && selectable->targetGraphic.Get() == &image) {
    tint = tint * selectable->CurrentTint();
  }
  tint.a *= node.alpha;
  if (tint.a <= 0.0f) return;
  ImU32 col = ToImColor(tint);
  Rect r = node.screenRect;
  float rotation = image.transform->LocalEulerAngles().z;
  void* texture = nullptr;
  if (image.sprite && image.sprite->GetShape() == Sprite::Shape::Pixels && system.textureProvider) {
    texture = system.textureProvider(image.sprite);
  }
  if (image.type == Image::Type::Filled) {
    float f = image.FillAmount();
    if (f <= 0.0f) return;
    if (image.fillMethod == Image::FillMethod::Radial360) {
      // A full circle falls through to DrawShape, which draws the whole shape.
      if (f < 1.0f) {
        DrawRadial(p, image, r, col);
        return;
      }
    } else {
      Rect part = r;
      if (image.fillMethod == Image::FillMethod::Horizontal) {
        part.width = r.width * f;
        // Origin 1 fills from the far side: a width of 200 at 0.25 leaves the last 50, starting
        // 150 in.
        if (image.fillOrigin == 1) part.x = r.XMax() - part.width;
      } else {
        part.height = r.height * f;
        if (image.fillOrigin == 1) part.y = r.YMax() - part.height;
      }
      // The whole shape is drawn and cut, not shrunk, so corners and pictures keep their
      // proportions. Passing true intersects with the clip already active, so a node's own clip
      // still holds.
      p.list->PushClipRect(p.Min(part), p.Max(part), true);
      DrawShape(p, r, image.sprite.get(), col, rotation, texture);
      p.list->PopClipRect();
      return;
    }
  }
  DrawShape(p, r, image.sprite.get(), col, rotation, texture);
}

void DrawText(const Painter& p, ImFont* font, const Text& text, const UiSystem::Node& node) {
  if (text.text.empty() || node.alpha <= 0.0f) return;
  // Kept between calls so drawing a frame does not allocate once it has grown.
  static TextLayout layout;
  // The next text overwrites this shared layout, so its pieces must be drawn before another Build.
  layout.Build(text, node.screenRect);
  const auto& pieces = layout.Pieces();
  for (size_t i = 0; i < layout.LineCount(); ++i) {
    const TextLayout::Line& line = layout.LineAt(i);
    float x = line.origin.x;
    for (size_t k = line.begin; k < line.end; ++k) {
      const TextLayout::Piece& piece = pieces[k];
      Color c = piece.color;
      c.a *= node.alpha;
      p.list->AddText(font, layout.PixelSize(), p.P({x, line.origin.y}), ToImColor(c),
                      piece.text.data(), piece.text.data() + piece.text.size());
      // Advancing by the measured width keeps the drawn pieces in step with the layout.
      x += piece.width;
    }
  }
}

void DrawOutline(const Painter& p, const Outline& outline, const UiSystem::Node& node) {
  Color c = outline.effectColor;
  c.a *= node.alpha;
  float k = node.rect->ScaleFactor();
  // The distance is in canvas units; the scale factor turns it into pixels.
  float t = std::max(std::fabs(outline.effectDistance.x), std::fabs(outline.effectDistance.y)) * k;
  if (t <= 0.0f || c.a <= 0.0f) return;
  Rect r = node.screenRect;
  // ImGui centres the stroke on the rectangle's edge, so growing by half the thickness on each
  // side puts the border just outside: a 4 pixel line covers 0 to 4 pixels beyond the element.
  Rect grown(r.x - t * 0.5f, r.y - t * 0.5f, r.width + t, r.height + t);
  p.list->AddRect(p.Min(grown), p.Max(grown), ToImColor(c), 0.0f, 0, t);
}

}  // namespace

bool UiRenderer::LoadFonts() {
  if (!ImGui::GetCurrentContext()) {
    Log::Warning("Interface fonts: no ImGui context yet");
    return false;
  }
  std::string path = UiFont::FilePath();
  if (!path.empty()) {
    return ImGui::GetIO().Fonts->AddFontFromFileTTF(path.c_str(), UiFont::kLoadPixels) != nullptr;
  }
  Log::Warning(
      "Interface fonts: DejaVuSans.ttf not found (install fonts-dejavu-core); using ImGui's own "
      "font");
  return false;
}

void UiRenderer::Draw(const UiSystem& system) {
  if (!ImGui::GetCurrentContext()) return;
  // The background list is drawn behind all ImGui windows.
  Painter p{ImGui::GetBackgroundDrawList(),
            static_cast<float>(Engine::Current().GetInput().ScreenHeight())};
  ImFont* font = UiFont::Font();
  system.ForEachNode([&](const UiSystem::Node& node) {
    if (!node.rect || node.alpha <= 0.0f) return;
    if (node.clipped) p.list->PushClipRect(p.Min(node.clip), p.Max(node.clip), true);
    for (auto& c : node.object->Components()) {
      // Skips only this component, so the clip pushed above is still popped after the loop.
      if (!c->IsEnabled()) continue;
      if (const auto* image = CachedCast<Image>(c.get())) {
        DrawImage(p, system, *image, node);
      } else if (const auto* text = CachedCast<Text>(c.get())) {
        DrawText(p, font, *text, node);
      } else if (const auto* raw = CachedCast<RawImage>(c.get())) {
        DrawRawImage(p, *raw, node);
      } else if (const auto* outline = CachedCast<Outline>(c.get())) {
        DrawOutline(p, *outline, node);
      }
    }
    // Tests the same flag as the push, keeping ImGui's clip stack balanced for the next node.
    if (node.clipped) p.list->PopClipRect();
  });
}

}  // namespace wh
