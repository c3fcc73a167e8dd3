// Runs rewarded-advertisement offers and applies their outcomes. Other screens read whether an
// offer is in progress to ignore their own buttons meanwhile.
#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "services/AdsManager.h"

namespace wh {

class RewardHandler : public Behaviour {
 public:
  // Registered 1.5 s after creation, so early callers find nothing and skip their call.
  static constexpr double kRegistrationDelay = 1.5;
  static RewardHandler* Instance() { return instance_; }

  bool _rewardInProgress = false;
  // The rating prompt's panels, set in the scene.
  Ref<GameObject> _rateusPanelBottomRight;
  Ref<GameObject> _rateusPanelCentre;

  // The advertising manager's word on the rewarded ad now ending. What a reward pays belongs to
  // the offer that asked for it; here the offer ends and `onRewardOutcome` hears how.
  void GrantReward();
  void RewardUnSuccessful(AdsManager::RewardUnsuccessfulReason reason);
  std::function<void(bool granted, AdsManager::RewardUnsuccessfulReason reason)> onRewardOutcome;

  void ShowRateUsPanelBottomRight();
  void ShowRateUsPanelCentre();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline RewardHandler* instance_ = nullptr;
};

}  // namespace wh
