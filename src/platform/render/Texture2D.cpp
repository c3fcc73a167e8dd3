// Pixel access and the generated textures.
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace wh {

// Keeps an image as one row-by-row pixel array whose sides are forced to at least 1, so a clamped
// read has a pixel to land on. Reads outside the image take the nearest edge pixel, while writes
// outside it are dropped. The generators build through this constructor and then take their size
// from Width() and Height(), so a zero or negative request yields a valid one-pixel texture.
// Writing pixels leaves the version alone; Apply() is what raises it.
Texture2D::Texture2D(int width, int height, Color32 fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

Color32 Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

std::shared_ptr<Texture2D> Texture2D::Checker(int size, int cells, Color32 a, Color32 b) {
  auto t = std::make_shared<Texture2D>(size, size);
  t->name = "Checker";
  // Whole pixels per cell: 64 over 8 cells gives 8, but 10 over 4 gives 2 and so five cells
  // across.
  const int cell = std::max(1, t->Width() / std::max(1, cells));
  for (int y = 0; y < t->Height(); ++y)
    for (int x = 0; x < t->Width(); ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::Noise(int size, uint64_t seed, Color32 a, Color32 b) {
  auto t = std::make_shared<Texture2D>(size, size);
  t->name = "Noise";
  // The lattice takes its draws first, then each pixel takes one, row by row; another order
  // changes the picture a seed gives.
  Rng rng(seed);
  // A coarse lattice, bilinearly blended, wrapped so the texture tiles.
  constexpr int kLattice = 8;
  float lattice[kLattice][kLattice];
  for (auto& row : lattice)
    for (float& v : row) v = rng.Value();
  const Color ca = a.ToColor(), cb = b.ToColor();
  for (int y = 0; y < t->Height(); ++y) {
    for (int x = 0; x < t->Width(); ++x) {
      // At width 64, x = 60 gives 7.5: halfway between lattice column 7 and, wrapped, column 0.
      const float fx = static_cast<float>(x) * kLattice / t->Width();
      const float fy = static_cast<float>(y) * kLattice / t->Height();
      const int x0 = static_cast<int>(fx) % kLattice, y0 = static_cast<int>(fy) % kLattice;
      const int x1 = (x0 + 1) % kLattice, y1 = (y0 + 1) % kLattice;
      const float tx = fx - std::floor(fx), ty = fy - std::floor(fy);
      const float top = lattice[y0][x0] + (lattice[y0][x1] - lattice[y0][x0]) * tx;
      const float bottom = lattice[y1][x0] + (lattice[y1][x1] - lattice[y1][x0]) * tx;
      // A blend of 0.8 and a grain draw of 0.5 give 0.4 + 0.075 = 0.475.
      const float v = 0.5f * (top + (bottom - top) * ty) + 0.5f * rng.Value() * 0.3f;
      t->SetPixel(x, y, Color32::FromColor(Color::Lerp(ca, cb, v)));
    }
  }
  return t;
}

std::shared_ptr<Texture2D> Texture2D::SoftDisc(int size) {
  auto t = std::make_shared<Texture2D>(size, size);
  t->name = "SoftDisc";
  t->wrap = Wrap::Clamp;
  const float half = t->Width() * 0.5f;
  for (int y = 0; y < t->Height(); ++y) {
    for (int x = 0; x < t->Width(); ++x) {
      const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
      const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      // Squaring softens the rim: r = 0.5 leaves 0.25, stored as 64. Corners lie beyond r = 1, so
      // without the clamp above they would brighten again.
      const float alpha = (1.0f - r) * (1.0f - r);
      t->SetPixel(x, y, Color32(255, 255, 255, static_cast<uint8_t>(alpha * 255.0f + 0.5f)));
    }
  }
  return t;
}

}  // namespace wh
