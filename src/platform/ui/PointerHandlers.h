// The handler interfaces that pointer routing calls. A component (an engine element or a game
// behaviour) implements the ones it wants; every enabled handler on the receiving object runs.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace wh {

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// Raised on release when the pointer is still over the object it pressed.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

// The object that receives drags is the nearest one up from the pressed element with a drag
// handler, so a drag that starts on a list entry scrolls the list.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& event) = 0;
  // Sliders follow the pointer at once; others wait until it has moved past the threshold.
  virtual bool UseDragThreshold() const { return true; }
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace wh
