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
// Dark text on the gold and red title bars.
inline const Color kInk{0.06f, 0.07f, 0.1f, 1.0f};
inline const Color kMuted{0.7f, 0.74f, 0.82f, 1.0f};
inline const Color kDimStar{1.0f, 1.0f, 1.0f, 0.14f};
// Where a control will show, before it does.
inline const Color kGhost{1.0f, 0.75f, 0.2f, 0.45f};
// Table bands, alternating, and the emphasised total's.
inline const Color kBandLight{1.0f, 1.0f, 1.0f, 0.08f};
inline const Color kBandDark{1.0f, 1.0f, 1.0f, 0.03f};
inline const Color kBandTotal{1.0f, 0.82f, 0.25f, 0.16f};
inline const Color kOffer{0.2f, 0.6f, 0.3f, 0.35f};
// Buttons: the usual one and the one that goes on.
inline const Color kButtonBlue{0.15f, 0.45f, 0.85f, 1.0f};
inline const Color kGo{0.2f, 0.65f, 0.3f, 1.0f};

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
