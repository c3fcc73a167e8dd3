#include "content/look/SurfaceTextures.h"

#include <algorithm>

#include "platform/render/Texture2D.h"

namespace wh {
namespace {

constexpr int kSize = 128;

// A small repeatable generator (the textures must look the same in every run).
struct Hash {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

uint8_t Grey(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Darken(Texture2D& t, int x, int y, float by) {
  const Color32 c = t.GetPixel(x, y);
  const uint8_t g = Grey(c.r / 255.0f * (1.0f - by));
  t.SetPixel(x, y, Color32(g, g, g, 255));
}

// Joints `every` pixels apart along x (and y when `both`), two pixels wide.
void Joints(Texture2D& t, int every, bool both, float depth) {
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool joint = x % every < 2 || (both && y % every < 2);
      if (joint) Darken(t, x, y, depth);
    }
}

// Dots of one or two pixels, lighter or darker than the ground around them.
void Speckle(Texture2D& t, Hash& h, int count, float strength) {
  for (int i = 0; i < count; ++i) {
    const int x = static_cast<int>(h.Next() * kSize), y = static_cast<int>(h.Next() * kSize);
    const float v = h.Next() < 0.5f ? 1.0f - strength : 1.0f;
    const int size = h.Next() < 0.3f ? 2 : 1;
    for (int dy = 0; dy < size; ++dy)
      for (int dx = 0; dx < size; ++dx) {
        const uint8_t g = Grey(v * (0.85f + 0.15f * h.Next()));
        t.SetPixel((x + dx) % kSize, (y + dy) % kSize, Color32(g, g, g, 255));
      }
  }
}

}  // namespace

std::shared_ptr<Texture2D> MakeSurfaceTexture(SurfacePattern pattern, uint64_t seed) {
  const bool coarse = pattern == SurfacePattern::Blotches;
  auto t = Texture2D::Noise(
      kSize, seed, Color32(coarse ? 160 : 200, coarse ? 160 : 200, coarse ? 160 : 200, 255),
      Color32(255, 255, 255, 255));
  Hash h{static_cast<uint32_t>(seed * 2654435761u + 1u)};
  switch (pattern) {
    case SurfacePattern::Grain:
      Speckle(*t, h, 900, 0.35f);
      break;
    case SurfacePattern::Slabs:
      // Slabs of a quarter of the tile, each a shade of its own.
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const float shade = 0.08f * h.Next();
          for (int y = sy * 32; y < sy * 32 + 32; ++y)
            for (int x = sx * 32; x < sx * 32 + 32; ++x) Darken(*t, x, y, shade);
        }
      Joints(*t, 32, true, 0.35f);
      break;
    case SurfacePattern::Blocks:
      Joints(*t, kSize, false, 0.4f);
      Speckle(*t, h, 200, 0.2f);
      break;
    case SurfacePattern::Blades:
      // Short upright strokes of darker and lighter green-grey.
      for (int i = 0; i < 700; ++i) {
        const int x = static_cast<int>(h.Next() * kSize), y = static_cast<int>(h.Next() * kSize);
        const float by = h.Next() < 0.6f ? 0.25f : -0.1f;
        for (int k = 0; k < 3 + static_cast<int>(h.Next() * 4); ++k)
          Darken(*t, x, (y + k) % kSize, by);
      }
      break;
    case SurfacePattern::Blotches:
      Speckle(*t, h, 300, 0.25f);
      break;
    case SurfacePattern::Speckle:
      Speckle(*t, h, 3500, 0.45f);
      break;
  }
  t->Apply();
  return t;
}

}  // namespace wh
