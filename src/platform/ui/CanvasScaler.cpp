// Canvas scale from the screen size.
#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/core/MathUtil.h"

namespace wh {

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
      screenHeight <= 0.0f) {
    return 1.0f;
  }
  // Blending in log space keeps a 2x wider and 2x lower screen at scale 1 for a match of 0.5.
  float match = Mathf::Clamp01(matchWidthOrHeight);
  float logWidth = std::log2(screenWidth / referenceResolution.x);
  float logHeight = std::log2(screenHeight / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

std::unique_ptr<Component> CanvasScaler::Clone() const {
  auto copy = std::make_unique<CanvasScaler>();
  copy->uiScaleMode = uiScaleMode;
  copy->referenceResolution = referenceResolution;
  copy->matchWidthOrHeight = matchWidthOrHeight;
  copy->scaleFactor = scaleFactor;
  return copy;
}

}  // namespace wh
