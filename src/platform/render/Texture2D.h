// An RGBA image the renderer samples: loaded pixels or one generated in code (checker, noise,
// soft round glow for flares and particles).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace wh {

class Texture2D {
 public:
  enum class Filter { Point, Bilinear };
  enum class Wrap { Repeat, Clamp };

  // A texture of at least 1x1 pixels, filled with `fill`.
  Texture2D(int width, int height, Color32 fill = Color32(255, 255, 255, 255));

  std::string name;
  Filter filter = Filter::Bilinear;
  Wrap wrap = Wrap::Repeat;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // (0, 0) is the bottom-left pixel; coordinates outside the image are clamped.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  const std::vector<Color32>& Pixels() const { return pixels_; }
  // Marks the pixels changed so the backend uploads them again.
  void Apply() { ++version_; }
  uint64_t Version() const { return version_; }

  // Generated textures.
  static std::shared_ptr<Texture2D> Checker(int size, int cells, Color32 a, Color32 b);
  // Value noise between a and b, repeatable for a seed.
  static std::shared_ptr<Texture2D> Noise(int size, uint64_t seed, Color32 a, Color32 b);
  // White with an alpha that falls from 1 at the centre to 0 at the edge.
  static std::shared_ptr<Texture2D> SoftDisc(int size);

 private:
  int width_;
  int height_;
  std::vector<Color32> pixels_;
  uint64_t version_ = 1;
};

}  // namespace wh
