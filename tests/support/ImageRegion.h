// Measures over a box of a screenshot, for picture tests.
#pragma once

#include <cstddef>

#include "platform/render/ImageFile.h"

namespace wh::test {

// Mean of the three colour channels over the box x0..x1 × y0..y1 (from the top-left).
inline double Brightness(const Image& image, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c)
        sum += image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + c];
  return sum / ((x1 - x0) * (y1 - y0) * 3.0);
}

}  // namespace wh::test
