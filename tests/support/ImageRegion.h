// Measures over a box of a screenshot, for picture tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/render/ImageFile.h"

namespace wh::test {

// Calls `visit(r, g, b)` for every pixel of the box x0..x1 × y0..y1 (from the top-left).
template <typename Visit>
void ForEachPixel(const Image& image, int x0, int y0, int x1, int y1, Visit visit) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      visit(p[0], p[1], p[2]);
    }
  }
}

// Pixels of the box that `match(r, g, b)` accepts.
template <typename Match>
int CountPixels(const Image& image, int x0, int y0, int x1, int y1, Match match) {
  int n = 0;
  ForEachPixel(image, x0, y0, x1, y1, [&](int r, int g, int b) { n += match(r, g, b) ? 1 : 0; });
  return n;
}

// Mean of the three colour channels over the box.
inline double Brightness(const Image& image, int x0, int y0, int x1, int y1) {
  double sum = 0;
  ForEachPixel(image, x0, y0, x1, y1, [&](int r, int g, int b) { sum += r + g + b; });
  return sum / ((x1 - x0) * (y1 - y0) * 3.0);
}

}  // namespace wh::test
