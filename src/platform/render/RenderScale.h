// The render scale: the fraction of the window's width and height the 3D view is drawn at
// before it is stretched over the window (the interface always draws at full size). Kept in
// the store as a float under kStoreKey; the command line's --render-scale overrides it for a
// run without saving.
#pragma once

#include <optional>

namespace wh {

class KeyValueStore;

struct RenderScale {
  static constexpr const char* kStoreKey = "RenderScale";
  static constexpr float kMin = 0.5f;
  static constexpr float kMax = 1.0f;

  // A finite value from kMin to kMax.
  static bool Valid(double scale);
  // The stored scale, or 1 when none is stored. A stored value that is not a valid scale is
  // logged with the key and left in the store untouched, and 1 is used.
  static float FromStore(KeyValueStore& store);
  // Pixels of the scaled view along one side: rounded, at least 1.
  static int Scaled(int pixels, float scale);
};

}  // namespace wh
