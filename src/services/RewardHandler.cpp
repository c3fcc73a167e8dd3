#include "services/RewardHandler.h"

#include "platform/core/Log.h"

namespace wh {

void RewardHandler::Awake() {
  Invoke([this] { instance_ = this; }, kRegistrationDelay);
}

void RewardHandler::GrantReward() {
  _rewardInProgress = false;
  Log::Info("Reward granted");
  if (onRewardOutcome) onRewardOutcome(true, AdsManager::RewardUnsuccessfulReason::UserClosedAd);
}

void RewardHandler::RewardUnSuccessful(AdsManager::RewardUnsuccessfulReason reason) {
  _rewardInProgress = false;
  Log::Info("Reward not granted: {}", reason == AdsManager::RewardUnsuccessfulReason::UserClosedAd
                                          ? "UserClosedAd"
                                          : "AdFailedToShow");
  if (onRewardOutcome) onRewardOutcome(false, reason);
}

void RewardHandler::ShowRateUsPanelBottomRight() {
  if (_rateusPanelBottomRight) _rateusPanelBottomRight->SetActive(true);
}

void RewardHandler::ShowRateUsPanelCentre() {
  if (_rateusPanelCentre) _rateusPanelCentre->SetActive(true);
}

void RewardHandler::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace wh
