// The screen rectangle of an interface element, beside its transform: anchors in the parent's
// rectangle, a pivot, a position from the anchors and a size. Units are canvas units; the
// canvas maps them to screen pixels (origin bottom-left, y up).
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/core/Vector2.h"

namespace wh {

class Canvas;

class RectTransform : public Component {
 public:
  // Anchors and pivot are fractions of the parent's rectangle (0, 0 bottom-left).
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  // The pivot's offset from the anchor reference point.
  Vector2 anchoredPosition;
  // Size beyond the distance between the anchors (the plain size when the anchors meet).
  Vector2 sizeDelta{100.0f, 100.0f};

  void SetAnchors(const Vector2& min, const Vector2& max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent, inset by `inset` on every side.
  void Stretch(float inset = 0.0f);
  // Anchors and pivot at one point of the parent, with a fixed size and offset.
  void Place(const Vector2& anchor, const Vector2& position, const Vector2& size);

  // The rectangle before this element's and its ancestors' scale, in the parent's frame.
  Rect LocalRect() const;
  Vector2 Size() const { return LocalRect().Size(); }
  // With scales applied, in canvas units and in screen pixels.
  Rect CanvasRect() const;
  Rect ScreenRect() const;
  // The pivot on screen; setting it moves the anchored position.
  Vector2 ScreenPosition() const;
  void SetScreenPosition(const Vector2& screenPosition);

  RectTransform* ParentRectTransform() const;
  // The nearest canvas at or above this element; null when it is not under one.
  Canvas* GetCanvas() const;
  // Canvas units to pixels of the owning canvas (1 without one).
  float ScaleFactor() const;

  std::unique_ptr<Component> Clone() const override;

  // An axis-wise affine map x -> x * scale + offset.
  struct Mapping {
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset;
    Vector2 Apply(const Vector2& p) const {
      return {p.x * scale.x + offset.x, p.y * scale.y + offset.y};
    }
    Vector2 Inverse(const Vector2& p) const {
      return {(p.x - offset.x) / scale.x, (p.y - offset.y) / scale.y};
    }
  };
  // Local rectangle and the map from it to canvas units.
  void Layout(Rect& local, Mapping& toCanvas) const;
};

}  // namespace wh
