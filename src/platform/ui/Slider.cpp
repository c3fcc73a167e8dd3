// Slider value, visuals and pointer dragging.
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"

namespace wh {

// Holds a number within a range and shows it through the anchors of a fill and a handle rectangle.
// A press or drag turns the pointer's place into a fraction and the fraction into a value, and
// ends in Set as a call from code does. Set clamps, stores, moves the anchors and only then tells
// listeners, so a listener finds the new value already in place.
float Slider::Clamp(float value) const {
  float lo = Mathf::Min(minValue, maxValue);
  float hi = Mathf::Max(minValue, maxValue);
  // NaN is the one value unequal to itself; left alone it would be stored and reach the anchors.
  if (value != value) value = lo;
  value = Mathf::Clamp(value, lo, hi);
  return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
  Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

void Slider::Set(float value, bool notify) {
  float clamped = Clamp(value);
  // Compared after clamping: with a range of 0..1 and a value of 1, setting 5 changes nothing and
  // calls no listener.
  bool changed = clamped != value_;
  value_ = clamped;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
  // An empty range would divide zero by zero below.
  if (maxValue == minValue) return 0.0f;
  return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
  SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)));
}

void Slider::OnEnable() {
  // Assigning the public range or direction moves nothing by itself, so enabling redraws from the
  // current fields.
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = vertical ? 1 : 0;
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 mn = fill->anchorMin, mx = fill->anchorMax;
    // Only the sliding axis changes: at t = 0.3 a reversed fill spans 0.7..1, a normal one 0..0.3.
    mn[axis] = reversed ? 1.0f - t : 0.0f;
    mx[axis] = reversed ? 1.0f : t;
    fill->SetAnchors(mn, mx);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 mn = handle->anchorMin, mx = handle->anchorMax;
    mn[axis] = mx[axis] = reversed ? 1.0f - t : t;
    handle->SetAnchors(mn, mx);
  }
}

void Slider::SetFromPointer(const Vector2& screenPosition) {
  auto* rect = gameObject->GetComponent<RectTransform>();
  if (!rect) return;
  Rect area = rect->ScreenRect();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  float length = vertical ? area.height : area.width;
  if (length <= 0.0f) return;
  float t = vertical ? (screenPosition.y - area.y) / length : (screenPosition.x - area.x) / length;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& event) {
  Selectable::OnPointerDown(event);
  if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
  if (IsInteractable()) SetFromPointer(event.position);
}

std::unique_ptr<Component> Slider::Clone() const {
  auto copy = std::make_unique<Slider>();
  CopySelectableTo(*copy);
  copy->minValue = minValue;
  copy->maxValue = maxValue;
  copy->wholeNumbers = wholeNumbers;
  copy->direction = direction;
  // Copied directly, without Set, so cloning calls no listener.
  copy->value_ = value_;
  return copy;
}

}  // namespace wh
