// Shared parts of drawn elements.
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace wh {

RectTransform* Graphic::GetRectTransform() const {
  auto* rect = gameObject->GetComponent<RectTransform>();
  // The flag belongs to each element and is never reset, so repeated calls do not flood the log.
  if (!rect && !warnedNoRect_) {
    warnedNoRect_ = true;
    Log::Warning("Interface element '{}' has no RectTransform; it is neither drawn nor hit",
                 gameObject->name);
  }
  return rect;
}

// For the Clone of derived classes. The warning flag stays behind, so a copy can warn for itself.
void Graphic::CopyGraphicTo(Graphic& copy) const {
  copy.color = color;
  copy.raycastTarget = raycastTarget;
}

}  // namespace wh
