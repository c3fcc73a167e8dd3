// The base of drawn interface elements (images, texts): a colour and whether the element
// takes pointer input.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace wh {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether pointers can hit this element (and so the handlers on it and above it).
  bool raycastTarget = true;

  // The element's rectangle; null (with a warning once) when the object has none.
  RectTransform* GetRectTransform() const;

 protected:
  void CopyGraphicTo(Graphic& copy) const;

 private:
  mutable bool warnedNoRect_ = false;
};

}  // namespace wh
