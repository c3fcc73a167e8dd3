#include "content/ui/StarSprite.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/ui/Sprite.h"

namespace wh {
namespace {

constexpr int kSize = 96;
constexpr int kSamples = 4;  // per side of a pixel, for the soft edge
constexpr float kInnerRadius = 0.4f;

// The ten corners, outer and inner by turns, from the top point round, in pixels (y down).
std::array<Vector2, 10> Corners() {
  std::array<Vector2, 10> corners{};
  const float centre = kSize * 0.5f;
  const float outer = kSize * 0.5f - 1.0f;
  for (int i = 0; i < 10; ++i) {
    const float angle = static_cast<float>(i) * 3.14159265f / 5.0f;
    const float r = i % 2 == 0 ? outer : outer * kInnerRadius;
    // A star's points sit a little above its box's middle; this centres it by eye.
    corners[static_cast<size_t>(i)] = {centre + r * std::sin(angle),
                                       centre + 3.0f - r * std::cos(angle)};
  }
  return corners;
}

bool Inside(const std::array<Vector2, 10>& polygon, float x, float y) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vector2& a = polygon[i];
    const Vector2& b = polygon[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

std::shared_ptr<const Sprite> MakeStar() {
  const std::array<Vector2, 10> corners = Corners();
  std::vector<std::uint8_t> rgba(kSize * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          hits += Inside(corners, x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples);
        }
      }
      rgba[(y * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(255 * hits / (kSamples * kSamples));
    }
  }
  return Sprite::FromPixels(kSize, kSize, std::move(rgba), "Star");
}

}  // namespace

std::shared_ptr<const Sprite> StarSprite() {
  static const std::shared_ptr<const Sprite> star = MakeStar();
  return star;
}

}  // namespace wh
