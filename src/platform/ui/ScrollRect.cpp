// Scrolling by drag and by normalised position. The content never leaves its bounds (there is
// no elastic overshoot or inertia).
#include "platform/ui/ScrollRect.h"

#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"

namespace wh {
namespace {

// How far the content reaches past the viewport on one axis, and how far it is scrolled.
struct AxisSpan {
  float hidden = 0.0f;
  float scrolled = 0.0f;
};

AxisSpan Span(const Rect& view, const Rect& content, int axis) {
  float viewMin = view.Min()[axis], viewSize = view.Size()[axis];
  float contentMin = content.Min()[axis], contentSize = content.Size()[axis];
  return {contentSize - viewSize, viewMin - contentMin};
}

// Canvas units per unit of the content's anchored position on each axis.
Vector2 ContentScale(const RectTransform& content) {
  RectTransform::Mapping map;
  Rect parentRect;
  if (RectTransform* parent = content.ParentRectTransform()) parent->Layout(parentRect, map);
  return map.scale;
}

}  // namespace

RectTransform* ScrollRect::ViewportRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject->GetComponent<RectTransform>();
}

Vector2 ScrollRect::NormalizedPosition() const {
  RectTransform* c = content.Get();
  RectTransform* v = ViewportRect();
  if (!c || !v) return {0.0f, 0.0f};
  Rect view = v->CanvasRect(), rect = c->CanvasRect();
  Vector2 result;
  for (int axis = 0; axis < 2; ++axis) {
    AxisSpan s = Span(view, rect, axis);
    result[axis] = s.hidden > 0.0f ? s.scrolled / s.hidden : 0.0f;
  }
  return result;
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
  SetAxis(0, value.x);
  SetAxis(1, value.y);
}

void ScrollRect::SetAxis(int axis, float value) {
  RectTransform* c = content.Get();
  RectTransform* v = ViewportRect();
  if (!c || !v) return;
  Rect view = v->CanvasRect(), rect = c->CanvasRect();
  AxisSpan s = Span(view, rect, axis);
  float target = s.hidden > 0.0f ? Mathf::Clamp01(value) * s.hidden : 0.0f;
  float shift = s.scrolled - target;  // canvas units the content moves by
  if (shift == 0.0f) return;
  Vector2 scale = ContentScale(*c);
  c->anchoredPosition[axis] += shift / scale[axis];
  onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::MoveContent(const Vector2& canvasDelta) {
  RectTransform* c = content.Get();
  RectTransform* v = ViewportRect();
  if (!c || !v) return;
  Vector2 scale = ContentScale(*c);
  bool moved = false;
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 && !horizontal) || (axis == 1 && !vertical) || canvasDelta[axis] == 0.0f)
      continue;
    Rect view = v->CanvasRect(), rect = c->CanvasRect();
    AxisSpan s = Span(view, rect, axis);
    // Moving the content by +d scrolls it back by d; keep the scroll within 0..hidden.
    float limit = Mathf::Max(s.hidden, 0.0f);
    float scrolled = Mathf::Clamp(s.scrolled - canvasDelta[axis], 0.0f, limit);
    float shift = s.scrolled - scrolled;
    if (shift != 0.0f) {
      c->anchoredPosition[axis] += shift / scale[axis];
      moved = true;
    }
  }
  if (moved) onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
  if (!dragging_) return;
  RectTransform* own = gameObject->GetComponent<RectTransform>();
  float k = own ? own->ScaleFactor() : 1.0f;
  MoveContent(event.delta / k);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
}

}  // namespace wh
