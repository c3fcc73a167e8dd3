// Runs rewarded-advertisement offers: blocks further offers while one runs, optionally stops the
// game clock, asks the advertising manager for a rewarded advertisement and applies the outcome
// to the reward's owner with a success, cancellation or not-available panel. Other screens read
// whether an offer is in progress to ignore their own buttons meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "services/IAdsManager.h"
#include "services/MyRewardType.h"
#include "services/RewardTargets.h"

namespace wh {

class Text;

class RewardHandler : public Behaviour {
 public:
  using RewardType = MyRewardType::RewardType;
  using InfoPanelPosition = MyRewardType::InfoPanelPosition;

  // Registered 1.5 s after creation, so early callers find nothing and skip their call.
  static constexpr double kRegistrationDelay = 1.5;
  static RewardHandler* Instance() { return instance_; }

  // The offer in progress.
  RewardType _rewardType = RewardType::GetCash;
  InfoPanelPosition _infoPanelPos = InfoPanelPosition::Centre;
  int32_t _amount = 0;

  Ref<GameObject> _rewardSuccessPanelCentre, _infoPanelCentre;
  Ref<GameObject> _rewardSuccessPanelBottomRight, _infoPanelBottomRight;
  Ref<Text> _rewardTextCentre, _rewardTextBottomRight;
  Ref<Text> _infoPanelCentreTitleTxt, _infoPanelBottomRightTitleTxt;
  Ref<Text> _infoPanelCentreDescTxt, _infoPanelBottomRightDescTxt;

  // The rating prompt's panels, set in the scene.
  Ref<GameObject> _rateusPanelBottomRight;
  Ref<GameObject> _rateusPanelCentre;

  std::string _adsNotAvailTitleText = "ADS NOT AVAILABLE !";
  std::string _adsNotAvailDescText =
      "REWARDED ADS ARE NOT AVAILABLE IN YOUR REGION CURRENTLY!\nPLEASE TRY AGAIN LATER...!";
  std::string _rewardCancelledTitleText = "REWARD CANCELLED !";
  std::string _rewardCancelledDescText = "YOU HAVE CANCELLED THE REWARD...!";

  bool _isTimeAlreradyPaused = false;
  bool _rewardInProgress = false;

  // Set in the scene; without it every reward's owner reads absent.
  std::shared_ptr<RewardTargets> targets;

  void HandleReward(RewardType rewardType, int32_t amount, bool shouldTimePause,
                    InfoPanelPosition infoPanelPosition);
  void GrantReward();
  void RewardUnSuccessful(IAdsManager::RewardUnsuccessfulReason reason);
  void HidePanels();
  // Told how each advertisement ended, after the handler has acted on it (tests listen here).
  std::function<void(bool granted, IAdsManager::RewardUnsuccessfulReason reason)> onRewardOutcome;

  void ShowRateUsPanelBottomRight();
  void ShowRateUsPanelCentre();

  // The success panel's text for a reward, with the engine's colour mark-up; empty for the
  // rewards that show no panel.
  static std::string SuccessText(RewardType type, int32_t amount);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Register();
  void ShowInfoPanel(const std::string& title, const std::string& description);
  void ShowSuccessPanel(RewardType type);
  // Applies the reward; false when its owner was not there.
  bool ApplyReward();
  void LogOfferEvent() const;
  RewardTargets& Targets() const;

  static inline RewardHandler* instance_ = nullptr;
};

}  // namespace wh
