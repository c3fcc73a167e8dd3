// The livery patterns and a 5 x 7 pixel alphabet for the lettering.
#include "content/traffic/LiveryPainter.h"

#include <algorithm>
#include <array>

#include "platform/core/Random.h"
#include "platform/render/Texture2D.h"

namespace wh {
namespace {

struct Glyph {
  char c;
  std::array<uint8_t, 7> rows;  // top row first; bit 4 is the leftmost column
};

constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'-', {0, 0, 0, 0x1F, 0, 0, 0}},
    {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},
    {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},
};

// Linear search with an exact match, so lower-case letters give null. The space has a blank entry
// of its own and therefore counts as drawable.
const Glyph* Find(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

// Holds the texture being painted and the random stream for its grain. Painting goes through Set,
// which uses one random draw for each pixel inside the image, so the order of the paint calls is
// part of the result: adding or moving one shifts the grain of what follows, even for the same
// seed.
class Canvas {
 public:
  Canvas(const LiveryDesign& d, uint64_t seed)
      : texture_(std::make_shared<Texture2D>(LiveryPainter::kWidth, LiveryPainter::kHeight)),
        rng_(seed) {
    // Paint has a faint grain, so that two cars in one design still catch the light apart.
    for (int y = 0; y < LiveryPainter::kHeight; ++y)
      for (int x = 0; x < LiveryPainter::kWidth; ++x) Set(x, y, d.base);
  }
  // A band between two heights (shares of the image from the bottom).
  void Band(float from, float to, const Color& c) {
    // The upper row is left out, so bands that share a bound neither overlap nor leave a gap.
    for (int y = Row(from); y < Row(to); ++y)
      for (int x = 0; x < LiveryPainter::kWidth; ++x) Set(x, y, c);
  }
  void Checks(float from, float to, int rows, const Color& a, const Color& b) {
    const int y0 = Row(from), y1 = Row(to);
    // Cells are square and sized from the band's height. For 0.56 to 0.78 in 2 rows, y runs from
    // 36 up to 50, so a cell is 14 / 2 = 7 pixels and the last column is cut off at the image
    // edge. The floor of 1 prevents a division by zero below.
    const int cell = std::max(1, (y1 - y0) / rows);
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < LiveryPainter::kWidth; ++x)
        Set(x, y, ((x / cell + (y - y0) / cell) % 2) ? a : b);
  }
  // Centred text whose glyphs stand `height` (a share of the image) tall around `middle`.
  void Text(const std::string& text, float middle, float height, const Color& c) {
    if (text.empty()) return;
    // A glyph is 7 rows high, so a height of 0.36 gives 23 pixels and sy = 23 / 7 = 3.
    const int sy = std::max(1, Row(height) / 7);
    // Faces are wider than tall, so glyph pixels are half as wide as they are high.
    const int sx = std::clamp(LiveryPainter::kWidth * 9 / 10 / (static_cast<int>(text.size()) * 6),
                              1, std::max(1, sy / 2));
    // Each character takes 5 columns and a gap of 1; the gap after the last one is taken off so
    // the text centres. Four characters at sx = 1 are 23 wide and start at x = 52.
    const int width = static_cast<int>(text.size()) * 6 * sx - sx;
    int left = (LiveryPainter::kWidth - width) / 2;
    // This is the edge just above the text, as y grows upwards while glyph rows run downwards.
    // With middle 0.6 and sy = 3 it is 38 + 10 = 48, so the glyphs fill y 27 to 47.
    const int top = Row(middle) + 7 * sy / 2;
    for (char ch : text) {
      if (const Glyph* g = Find(ch)) {
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if (g->rows[static_cast<size_t>(row)] >> (4 - col) & 1u)
              Block(left + col * sx, top - (row + 1) * sy, sx, sy, c);
      }
      // Advances for characters without a glyph too, which leaves a blank space in their place.
      left += 6 * sx;
    }
  }
  std::shared_ptr<Texture2D> Finish() {
    // Must follow the last SetPixel, as it applies the pixels written so far.
    texture_->Apply();
    return texture_;
  }

 private:
  // Rounds to the nearest row, so equal shares always land on the same row.
  static int Row(float share) { return static_cast<int>(share * LiveryPainter::kHeight + 0.5f); }
  void Block(int x0, int y0, int w, int h, const Color& c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) Set(x, y, c);
  }
  void Set(int x, int y, const Color& c) {
    // Clips before drawing from the random stream, so text running over the edge is cut off and
    // uses up no grain.
    if (x < 0 || y < 0 || x >= LiveryPainter::kWidth || y >= LiveryPainter::kHeight) return;
    // One factor for all three channels varies the brightness by up to 3.5 percent and keeps the
    // hue.
    const float grain = 1.0f + rng_.Range(-0.035f, 0.035f);
    texture_->SetPixel(x, y, Color32::FromColor({c.r * grain, c.g * grain, c.b * grain, 1.0f}));
  }

  std::shared_ptr<Texture2D> texture_;
  Rng rng_;
};

}  // namespace

bool LiveryPainter::HasGlyph(char c) {
  return Find(c) != nullptr;
}

// Names match exactly, including case. An unknown name gives an empty result rather than Plain, so
// the caller can tell the two apart.
std::optional<LiveryDesign::Pattern> LiveryPainter::PatternFromName(std::string_view name) {
  using P = LiveryDesign::Pattern;
  if (name == "plain") return P::Plain;
  if (name == "stripe") return P::Stripe;
  if (name == "twoTone") return P::TwoTone;
  if (name == "checker") return P::Checker;
  if (name == "lettering") return P::Lettering;
  return std::nullopt;
}

std::shared_ptr<Texture2D> LiveryPainter::Paint(const LiveryDesign& d, uint64_t seed) {
  Canvas canvas(d, seed);
  const Color sill = d.base * 0.55f;
  switch (d.pattern) {
    case LiveryDesign::Pattern::Plain:
      break;
    case LiveryDesign::Pattern::Stripe:
      canvas.Band(0.52f, 0.64f, d.accent);
      canvas.Band(0.69f, 0.73f, d.accent);
      break;
    case LiveryDesign::Pattern::TwoTone:
      // Accent fills y 0 to 30 and the white line y 31 and 32; the base colour stays above.
      canvas.Band(0.0f, 0.48f, d.accent);
      canvas.Band(0.48f, 0.52f, Color::White());
      break;
    case LiveryDesign::Pattern::Checker:
      // The second colour is the base, so the checks look like accent squares set into the paint.
      canvas.Checks(0.56f, 0.78f, 2, d.accent, d.base);
      break;
    case LiveryDesign::Pattern::Lettering:
      // The letters reach down to y 27 and the line below covers 17 to 19, so they stay apart.
      canvas.Text(d.text, 0.6f, 0.36f, d.accent);
      canvas.Band(0.26f, 0.31f, d.accent);
      break;
  }
  // Painted last so that the dark sill, y 0 to 4, also covers the lower tone of a two-tone car.
  canvas.Band(0.0f, 0.08f, Color(sill.r, sill.g, sill.b, 1.0f));
  std::shared_ptr<Texture2D> texture = canvas.Finish();
  texture->name = "Livery";
  return texture;
}

}  // namespace wh
