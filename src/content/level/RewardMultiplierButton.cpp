/*
 * Builds a button with a caption, a multiplier text and a row of bars, then hands the text and
 * bars to the GPCashRewardDoubleBtn component that also receives the click. The button starts
 * hidden and its multiplier text empty. The finished object is stored in the manager's HUD.
 */
#include "content/level/RewardMultiplierButton.h"

#include <fmt/format.h>

#include <memory>

#include "content/level/LevelPanelStyle.h"
#include "game/GPCashRewardDoubleBtn.h"
#include "game/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace wh::level_hud {
namespace {

using namespace level_style;

constexpr int kSegments = 4;
constexpr float kSegmentSeconds = 2.0f;
constexpr float kWidth = 300.0f, kHeight = 110.0f;

// A short bounce of the multiplier each time it drops.
std::shared_ptr<AnimatorController> ScaleController() {
  // Jumps to 1.3 times the size and settles back to 1.0 within a quarter of a second.
  auto clip = std::make_shared<AnimationClip>("ScaleUiBtn");
  clip->Key(AnimatedProperty::Scale, 0.0f, 1.3f).Key(AnimatedProperty::Scale, 0.25f, 1.0f);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("ScaleUiBtn", clip);
  return controller;
}

}  // namespace

void BuildRewardMultiplierButton(GamePlayManager& manager, GameObject* hud) {
  // Under the pause button, in the right-hand column clear of the driving panel.
  Button* button = ui::MakeButton("GPRewardDoubleBtn", hud, "",
                                  At(1.0f, 1.0f, -30, -330, kWidth, kHeight), nullptr, kGo);
  GameObject* object = Hidden(button->gameObject);
  auto* offer = object->AddComponent<GPCashRewardDoubleBtn>();
  button->onClick.AddListener([offer] { offer->BtnClick(); });
  ui::MakeText("Caption", object, "WATCH AD", At(0.0f, 1.0f, 16, -8, 160, 50), 30)->alignment =
      TextAnchor::MiddleLeft;
  offer->_xText = ui::MakeText("X", object, "", At(1.0f, 1.0f, -16, -4, 110, 60), 48, kGold);
  offer->_xText->alignment = TextAnchor::MiddleRight;
  offer->_xText->gameObject->AddComponent<Animator>()->controller = ScaleController();
  // Shares out what the side margins of 16 and the gaps leave: (300 - 32 - 8 × 3) / 4 = 61, so the
  // bars start at 16, 85, 154 and 223, and the last ends at 284.
  const float gap = 8.0f, width = (kWidth - 32.0f - gap * (kSegments - 1)) / kSegments;
  for (int i = 0; i < kSegments; ++i) {
    Image* part = ui::MakeImage(fmt::format("TimeBarPart{}", i), object,
                                At(0.0f, 0.0f, 16 + i * (width + gap), 14, width, 20), kGold);
    part->type = Image::Type::Filled;
    part->fillMethod = Image::FillMethod::Horizontal;
    // A bar must not catch the pointer, or a click on it would miss the button.
    part->raycastTarget = false;
    // The segment draining now is outlined; the first from the start.
    auto* outline = part->gameObject->AddComponent<Outline>();
    outline->effectColor = Color::White();
    outline->SetEnabled(i == 0);
    // Kept from left to right, so the first entry is the outlined bar.
    offer->_timeBarParts.push_back(part);
  }
  offer->_eachTimeBarPartTime = kSegmentSeconds;
  manager.hud._gpRewardDoubleBtn = object;
}

}  // namespace wh::level_hud
