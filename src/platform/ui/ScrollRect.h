// A scroll view: a content rectangle dragged inside a viewport, horizontally and/or
// vertically, kept within its bounds. Whatever lies outside the viewport is clipped.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace wh {

class ScrollRect : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  Ref<RectTransform> content;
  // Null means the scroll view's own rectangle.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  UiEvent<Vector2> onValueChanged;

  // 0 shows the content's left (bottom) edge, 1 its right (top) edge. A content that fits the
  // viewport reads 0. Setting clamps to 0..1.
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value) { SetAxis(0, value); }
  void SetVerticalNormalizedPosition(float value) { SetAxis(1, value); }
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(const Vector2& value);

  RectTransform* ViewportRect() const;
  bool IsDragging() const { return dragging_; }

  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;

 protected:
  void OnDisable() override { dragging_ = false; }

 private:
  void SetAxis(int axis, float value);
  // Moves the content by `canvasDelta` along the scrolling axes, within bounds.
  void MoveContent(const Vector2& canvasDelta);
  bool dragging_ = false;
};

}  // namespace wh
