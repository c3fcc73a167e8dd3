// A slider between a minimum and a maximum: pressing or dragging sets the value from the
// pointer's place along the slider; value-changed listeners hear every change.
#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace wh {

class Slider : public Selectable, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  // The filled part (its anchors follow the value) and the handle (anchored at the value).
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float Value() const { return value_; }
  // Clamped to the range (and rounded with whole numbers); listeners run when it changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  bool UseDragThreshold() const override { return false; }

  std::unique_ptr<Component> Clone() const override;

 protected:
  void OnEnable() override;

 private:
  float Clamp(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const Vector2& screenPosition);

  float value_ = 0.0f;
};

}  // namespace wh
