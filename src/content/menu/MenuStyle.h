// The main menu's look: colours, the placing shorthand, and the panels' appear and disappear
// animation shared by every panel and icon.
#pragma once

#include <memory>

#include "content/ui/UiFactory.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Color.h"
#include "state/UiModeSelection.h"

namespace wh {
class Sprite;
}

namespace wh::menu_style {

// See-through enough to keep the bus and the terminal behind the panels in view.
inline const Color kPanel{0.04f, 0.07f, 0.13f, 0.86f};
inline const Color kCard{0.12f, 0.2f, 0.34f, 1.0f};
inline const Color kGold{1.0f, 0.74f, 0.21f, 1.0f};
inline const Color kGreen{0.2f, 0.62f, 0.3f, 1.0f};
inline const Color kBlue{0.15f, 0.45f, 0.85f, 1.0f};
inline const Color kGrey{0.45f, 0.47f, 0.52f, 1.0f};

inline ui::Box At(float ax, float ay, float x, float y, float w, float h) {
  return {{ax, ay}, {x, y}, {w, h}};
}

struct PanelAnimation {
  std::shared_ptr<const AnimatorController> controller;
  std::shared_ptr<const AnimationClip> disappear;
};
// One controller for all panels: "Appear" fades and grows in, "Disappear" fades out.
const PanelAnimation& PanelAnimations();

// A small picture of a mode's ground (sky over a road, in the mode's colours), a little lighter
// for each variant (a level's index); grey when locked.
std::shared_ptr<const Sprite> ScenePicture(UiModeSelection::Modes mode, int variant, bool open);

// The mark of an offer paid by watching an advertisement: a gold badge with a dark "play" arrow.
std::shared_ptr<const Sprite> AdIcon();

}  // namespace wh::menu_style
