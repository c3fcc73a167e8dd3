// What a pointer handler is told about a press, release, click or drag: which pointer, where it
// is in screen pixels (origin bottom-left, y up) and which objects hold it.
#pragma once

#include "platform/core/Vector2.h"

namespace wh {

class GameObject;

struct PointerEventData {
  // -1 for the mouse, otherwise the finger id.
  int pointerId = -1;
  Vector2 position;
  // Movement since the previous event of this pointer.
  Vector2 delta;
  Vector2 pressPosition;
  bool dragging = false;
  // Valid only during the call.
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  // The top-most element under the pointer that takes pointer input, if any.
  GameObject* pointerCurrentRaycast = nullptr;
};

}  // namespace wh
