// The look the level's panels share: colours, the placing shorthand and the modal box.
#pragma once

#include "content/ui/UiFactory.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"

namespace wh::level_style {

// Opaque, so that a panel hides the driving view's texts under it.
inline const Color kPanel{0.05f, 0.08f, 0.14f, 1.0f};
inline const Color kGold{1.0f, 0.82f, 0.25f, 1.0f};
inline const Color kRed{0.95f, 0.3f, 0.25f, 1.0f};

inline ui::Box At(float ax, float ay, float x, float y, float w, float h) {
  return {{ax, ay}, {x, y}, {w, h}};
}

// The fail, crash and pause panels over the driving view. Tall enough to hide the door button
// and the hints in the middle of the screen on a 4:3 window too, narrow enough to leave the view
// and reset buttons at the top whole.
inline const ui::Box kModal = At(0.5f, 0.5f, 0, 0, 900, 640);

inline GameObject* Hidden(GameObject* o) {
  o->SetActive(false);
  return o;
}

}  // namespace wh::level_style
