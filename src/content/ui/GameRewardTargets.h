// The game's reward owners as the reward handler reaches them: each one found through its
// manager's `Instance`, in the scene the reward belongs to.
#pragma once

#include "services/RewardTargets.h"

namespace wh {

class GameRewardTargets : public RewardTargets {
 public:
  bool InMainMenu() const override;
  bool InLevel() const override;
  bool InParkingLevel() const override;
  bool LevelCompletePanelOpen() const override;
  bool GaragePanelOpen() const override;
  void RestartCommercialBreak() override;

  void RefreshMenuCash(bool unlockNextAdPart) override;
  bool RefillFuel() override;
  bool MultiplyReward(int times) override;
  bool UnlockLevel() override;
  bool PlayLevelOnce() override;
  bool ContinueOnCrash() override;

  void PlayInfoPanelSound() override;
  void PlaySuccessPanelSound() override;
  void PlayUiClick() override;
};

}  // namespace wh
