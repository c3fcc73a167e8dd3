// Rectangle layout: each element's rectangle follows from its parent's, then its own scale
// (the transform's local scale, about the pivot) applies to it and everything under it.
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace wh {

void RectTransform::Stretch(float inset) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {0.0f, 0.0f};
  // The size adds to the anchors' span, so the inset is taken off twice: in a parent 200 wide, an
  // inset of 10 gives 200 - 20 = 180, and the centred pivot leaves 10 on each side.
  sizeDelta = {-2.0f * inset, -2.0f * inset};
}

// With the pivot equal to the anchor, the position runs between matching points: anchor (1, 1) and
// position (-10, -10) put the top-right corner 10 units in from the parent's.
void RectTransform::Place(const Vector2& anchor, const Vector2& position, const Vector2& size) {
  anchorMin = anchor;
  anchorMax = anchor;
  pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

// Looks only at the direct parent object; one without a RectTransform gives null, even if an
// object higher up has one.
RectTransform* RectTransform::ParentRectTransform() const {
  GameObject* parent = gameObject->ParentObject();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
  return gameObject->GetComponentInParent<Canvas>();
}

float RectTransform::ScaleFactor() const {
  Canvas* canvas = GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

// Recurses up through the parents and works everything out afresh on each call, so changes to
// anchors or scales show at once.
void RectTransform::Layout(Rect& local, Mapping& toCanvas) const {
  RectTransform* parent = ParentRectTransform();
  Canvas* ownCanvas = gameObject->GetComponent<Canvas>();
  if (ownCanvas && ownCanvas->IsRootCanvas()) {
    // A root canvas covers the screen whatever its anchors say.
    Vector2 size = ownCanvas->Size();
    local = Rect(0.0f, 0.0f, size.x, size.y);
    toCanvas = Mapping{};
    return;
  }
  Rect parentRect;
  Mapping parentMap;
  if (parent) {
    parent->Layout(parentRect, parentMap);
  } else {
    // Without a parent rectangle the canvas's size stands in, and without a canvas an empty
    // rectangle at the origin.
    Canvas* canvas = GetCanvas();
    Vector2 size = canvas ? canvas->Size() : Vector2{0.0f, 0.0f};
    parentRect = Rect(0.0f, 0.0f, size.x, size.y);
  }
  Vector2 pMin = parentRect.Position();
  Vector2 pSize = parentRect.Size();
  Vector2 aMin = pMin + Vector2::Scale(anchorMin, pSize);
  Vector2 aMax = pMin + Vector2::Scale(anchorMax, pSize);
  Vector2 size = (aMax - aMin) + sizeDelta;
  // For example, in a parent spanning 0..200 with both anchors at 0.5, position 10, size 50 and
  // pivot 0, the pivot point is 110 and the rectangle spans 110..160.
  Vector2 pivotPoint = aMin + Vector2::Scale(aMax - aMin, pivot) + anchoredPosition;
  local = Rect(pivotPoint - Vector2::Scale(size, pivot), size);
  // Scale about the pivot, then the parent's map.
  Vector3 s = transform->LocalScale();
  // The offset keeps the pivot still: with the pivot at 50 and scale 2 it is -50, so 50 maps to 50
  // and 60 to 70.
  Mapping own{{s.x, s.y}, {pivotPoint.x * (1.0f - s.x), pivotPoint.y * (1.0f - s.y)}};
  toCanvas.scale = Vector2::Scale(parentMap.scale, own.scale);
  toCanvas.offset = Vector2::Scale(parentMap.scale, own.offset) + parentMap.offset;
}

Rect RectTransform::LocalRect() const {
  Rect local;
  Mapping map;
  Layout(local, map);
  return local;
}

Rect RectTransform::CanvasRect() const {
  Rect local;
  Mapping map;
  Layout(local, map);
  Vector2 a = map.Apply(local.Min());
  Vector2 b = map.Apply(local.Max());
  // A negative scale swaps the corners, so they are sorted again here.
  return Rect::MinMaxRect(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Max(a.x, b.x),
                          Mathf::Max(a.y, b.y));
}

Rect RectTransform::ScreenRect() const {
  Rect r = CanvasRect();
  float k = ScaleFactor();
  return Rect(r.x * k, r.y * k, r.width * k, r.height * k);
}

Vector2 RectTransform::ScreenPosition() const {
  Rect local;
  Mapping map;
  Layout(local, map);
  Vector2 pivotPoint = local.Position() + Vector2::Scale(local.Size(), pivot);
  return map.Apply(pivotPoint) * ScaleFactor();
}

void RectTransform::SetScreenPosition(const Vector2& screenPosition) {
  Rect local;
  Mapping map;
  Layout(local, map);
  // The pivot moves by the difference, taken in the parent's frame (the own scale keeps the
  // pivot where it is, so only the ancestors' scales matter).
  Mapping parentMap;
  if (RectTransform* parent = ParentRectTransform()) {
    Rect parentRect;
    parent->Layout(parentRect, parentMap);
  }
  Vector2 target = parentMap.Inverse(screenPosition / ScaleFactor());
  Vector2 current = local.Position() + Vector2::Scale(local.Size(), pivot);
  // Layout adds the anchored position directly to the pivot point, so the difference carries over
  // unchanged.
  anchoredPosition += target - current;
}

std::unique_ptr<Component> RectTransform::Clone() const {
  auto copy = std::make_unique<RectTransform>();
  copy->anchorMin = anchorMin;
  copy->anchorMax = anchorMax;
  copy->pivot = pivot;
  copy->anchoredPosition = anchoredPosition;
  copy->sizeDelta = sizeDelta;
  return copy;
}

}  // namespace wh
