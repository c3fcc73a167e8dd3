#include "content/menu/MenuStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/ui/Sprite.h"

namespace wh::menu_style {
namespace {

// A small picture of a level: sky over a road, in the mode's colours, a little lighter level by
// level; grey when the level is locked.
std::shared_ptr<const Sprite> PictureOf(Color ground, int level, bool open) {
  constexpr int kW = 36, kH = 50;
  std::vector<std::uint8_t> rgba(kW * kH * 4);
  const float lift = 0.03f * static_cast<float>(level % 6);
  const Color sky{0.45f + lift, 0.65f + lift, 0.92f, 1.0f};
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // Rows run from the top of the picture: sky above, ground below.
      const int up = kH - 1 - y;
      Color c = up < kH / 2 ? ground : sky;
      // A road from the bottom towards the horizon, narrowing.
      const float half = 0.4f * (1.0f - static_cast<float>(up) / (kH / 2));
      if (up < kH / 2 && std::abs(x / static_cast<float>(kW) - 0.5f) < half)
        c = Color(0.22f, 0.22f, 0.25f, 1.0f);
      if (!open) {
        const float g = 0.3f * c.r + 0.5f * c.g + 0.2f * c.b;
        c = Color(g * 0.6f, g * 0.6f, g * 0.6f, 1.0f);
      }
      const Color32 p = Color32::FromColor(c);
      std::uint8_t* px = &rgba[static_cast<size_t>((y * kW + x) * 4)];
      px[0] = p.r;
      px[1] = p.g;
      px[2] = p.b;
      px[3] = 255;
    }
  }
  return Sprite::FromPixels(kW, kH, std::move(rgba), open ? "LevelOpen" : "LevelLocked");
}

Color GroundOf(UiModeSelection::Modes mode) {
  switch (mode) {
    case UiModeSelection::Modes::OffroadPickDrop:
    case UiModeSelection::Modes::OffroadFreeDrive:
      return {0.45f, 0.36f, 0.22f, 1.0f};
    case UiModeSelection::Modes::BusParking:
    case UiModeSelection::Modes::SteeringOnlyParking:
      return {0.35f, 0.37f, 0.4f, 1.0f};
    default:
      return {0.3f, 0.55f, 0.28f, 1.0f};
  }
}

}  // namespace

std::shared_ptr<const Sprite> ScenePicture(UiModeSelection::Modes mode, int variant, bool open) {
  return PictureOf(GroundOf(mode), variant, open);
}

std::shared_ptr<const Sprite> AdIcon() {
  static const std::shared_ptr<const Sprite> icon = [] {
    constexpr int kSize = 48;
    constexpr float kCorner = 10.0f;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    const Color32 gold = Color32::FromColor(kGold);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Distance into the rounded corners: outside them the badge is see-through.
        const float cx = std::max({kCorner - x - 0.5f, x + 0.5f - (kSize - kCorner), 0.0f});
        const float cy = std::max({kCorner - y - 0.5f, y + 0.5f - (kSize - kCorner), 0.0f});
        const bool inside = cx * cx + cy * cy <= kCorner * kCorner;
        // The arrow points right: its height shrinks to nothing from its left edge to its tip.
        const float u = (x - 16.0f) / 20.0f, v = std::abs(y + 0.5f - kSize / 2.0f) / 14.0f;
        const bool arrow = u >= 0.0f && u <= 1.0f && v <= 1.0f - u;
        std::uint8_t* px = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
        const Color32 c = arrow ? Color32{16, 18, 26, 255} : gold;
        px[0] = c.r;
        px[1] = c.g;
        px[2] = c.b;
        px[3] = inside ? 255 : 0;
      }
    }
    return Sprite::FromPixels(kSize, kSize, std::move(rgba), "AdIcon");
  }();
  return icon;
}

const PanelAnimation& PanelAnimations() {
  static const PanelAnimation animations = [] {
    auto appear = std::make_shared<AnimationClip>("MenuPanelAppear");
    appear->Key(AnimatedProperty::Alpha, 0.0f, 0.0f)
        .Key(AnimatedProperty::Alpha, 0.25f, 1.0f)
        .Key(AnimatedProperty::Scale, 0.0f, 0.94f)
        .Key(AnimatedProperty::Scale, 0.25f, 1.0f);
    auto disappear = std::make_shared<AnimationClip>("MenuPanelDisappear");
    disappear->Key(AnimatedProperty::Alpha, 0.0f, 1.0f)
        .Key(AnimatedProperty::Alpha, 0.2f, 0.0f)
        .Key(AnimatedProperty::Scale, 0.0f, 1.0f)
        .Key(AnimatedProperty::Scale, 0.2f, 0.94f);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Appear", appear).AddState("Disappear", disappear);
    return PanelAnimation{controller, disappear};
  }();
  return animations;
}

}  // namespace wh::menu_style
