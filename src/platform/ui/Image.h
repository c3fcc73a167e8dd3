// A filled shape or picture, tinted by its colour, optionally drawn only in part (fill amount
// 0..1, horizontally, vertically or radially over 360 degrees).
#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace wh {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
  // Radial: 0 from the bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;

  // Null draws a plain rectangle.
  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a value that is not a number reads as 0.
  void SetFillAmount(float amount);

  std::unique_ptr<Component> Clone() const override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace wh
