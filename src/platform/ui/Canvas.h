// A screen-space canvas: the root of an interface tree. Everything under it is laid out in
// canvas units, drawn in hierarchy order and hit-tested top-most first.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace wh {

class Canvas : public Component {
 public:
  // Canvases with a higher order draw on top and take pointers first.
  int sortingOrder = 0;

  // Canvas units to screen pixels, from a CanvasScaler on the same object (else 1).
  float ScaleFactor() const;
  // The screen size in canvas units.
  Vector2 Size() const;
  // Not nested under another canvas.
  bool IsRootCanvas() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace wh
