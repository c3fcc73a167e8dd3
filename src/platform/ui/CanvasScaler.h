// Scales a canvas from a reference resolution (1920x1080 by default) to the screen, matching
// the width, the height or a blend of both.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace wh {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920.0f, 1080.0f};
  // 0 follows the screen's width, 1 its height; between them the scales blend geometrically.
  float matchWidthOrHeight = 0.0f;
  // Used with ConstantPixelSize.
  float scaleFactor = 1.0f;

  float ScaleFactorFor(float screenWidth, float screenHeight) const;

  std::unique_ptr<Component> Clone() const override;
};

}  // namespace wh
