/*
 * Drives a reward offer that loses value while it is on screen. Enabling the object refills the
 * bar and restarts the TimeBar routine, which drains one segment after another and counts the
 * drained ones in timeBarPartsCount. GetXTimes derives the multiplier from that count, so the text
 * and a click use the same figure.
 */
#include "game/GPCashRewardDoubleBtn.h"

#include <algorithm>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "services/RewardHandler.h"

namespace wh {

int GPCashRewardDoubleBtn::GetXTimes() const {
  // With 4 segments the offer starts at 5x, and it stands at 2x while the last one drains.
  return static_cast<int>(_timeBarParts.size()) - timeBarPartsCount + 1;
}

void GPCashRewardDoubleBtn::BtnClick() {
  if (RewardHandler* handler = RewardHandler::Instance())
    handler->HandleReward(MyRewardType::RewardType::XReward, GetXTimes(), true,
                          MyRewardType::InfoPanelPosition::Centre);
}

void GPCashRewardDoubleBtn::OnEnable() {
  for (Ref<Image>& part : _timeBarParts)
    if (part) part->SetFillAmount(1.0f);
  RestartRoutine(timeBarCo, TimeBar());
}

void GPCashRewardDoubleBtn::OnDisable() {
  StopRoutine(timeBarCo);
}

void GPCashRewardDoubleBtn::ShowMultiplier() {
  if (_xText) _xText->text = std::to_string(GetXTimes()) + "x";
}

Routine GPCashRewardDoubleBtn::TimeBar() {
  const int parts = static_cast<int>(_timeBarParts.size());
  float elapsed = 0.0f;
  timeBarPartsCount = 0;
  ShowMultiplier();
  // An empty bar skips the loop, so the offer then stays at 1x without running out.
  while (parts > 0) {
    co_await NextFrame();
    elapsed += Time::DeltaTime();
    // The lower limit keeps a segment time of zero from causing a division by zero.
    const float each = std::max(_eachTimeBarPartTime, 1e-4f);
    const float fill = std::max(0.0f, 1.0f - elapsed / each);
    if (Ref<Image>& part = _timeBarParts[timeBarPartsCount]) part->SetFillAmount(fill);
    if (fill > 0.0f) continue;
    ++timeBarPartsCount;
    elapsed = 0.0f;
    // Leaving here keeps the count from being used as an index, since it now equals the list's
    // size.
    if (timeBarPartsCount == parts) {
      gameObject->SetActive(false);
      co_return;
    }
    if (_xText) {
      if (auto* animator = _xText->gameObject->GetComponent<Animator>())
        animator->Play("ScaleUiBtn", 0, 0.0f);
    }
    ShowMultiplier();
    if (Ref<Image>& next = _timeBarParts[timeBarPartsCount]) {
      if (auto* outline = next->gameObject->GetComponent<Outline>()) outline->SetEnabled(true);
    }
  }
}

}  // namespace wh
