// The base of elements the player presses (buttons, sliders): the interactable flag, the
// pressed state, and the tints of a target graphic for the normal, pressed and disabled looks.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/CanvasGroupChain.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace wh {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  };

  bool interactable = true;
  // The graphic whose colour is tinted by the state; usually the image on the same object.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  // The own flag, the enabled state, and every canvas group above allowing interaction.
  bool IsInteractable() const;
  // Held down by a pointer (and interactable).
  bool IsPressed() const { return pressedBy_ != kNone && IsInteractable(); }
  // The tint that the drawing multiplies into the target graphic's colour.
  Color CurrentTint() const;

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void CopySelectableTo(Selectable& copy) const;

 private:
  static constexpr int kNone = -1000;
  int pressedBy_ = kNone;
  // Asked several times a frame (tint, press, the game's own checks).
  mutable CanvasGroupChain groups_;
};

}  // namespace wh
