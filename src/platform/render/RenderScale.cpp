#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace wh {

bool RenderScale::Valid(double scale) {
  return std::isfinite(scale) && scale >= kMin && scale <= kMax;
}

float RenderScale::FromStore(KeyValueStore& store) {
  if (!store.HasKey(kStoreKey)) return kMax;
  const std::string text = store.ValueAsText(kStoreKey).value_or("");
  // Only a float counts: an integer or a string under the key reads as the float default.
  const float scale = store.GetFloat(kStoreKey, std::nanf(""));
  if (Valid(scale)) return scale;
  Log::Warning("Store key {} holds '{}', not a render scale from {} to {}; drawing at full size",
               kStoreKey, text, kMin, kMax);
  return kMax;
}

int RenderScale::Scaled(int pixels, float scale) {
  return std::max(1, static_cast<int>(std::lround(pixels * static_cast<double>(scale))));
}

}  // namespace wh
