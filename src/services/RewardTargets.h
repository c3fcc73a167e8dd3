// What a reward reaches above the services folder: the level, the driving display, the parking
// level, the menu and the sounds. The scene fills it in; each call answers whether its owner was
// there to take the reward (wrong scene or manager absent: false, and nothing happens).
#pragma once

namespace wh {

class RewardTargets {
 public:
  virtual ~RewardTargets() = default;

  // Where the game stands: the main menu is the active scene with its manager; a level is the
  // host scene loaded with its level manager.
  virtual bool InMainMenu() const { return false; }
  virtual bool InLevel() const { return false; }
  virtual bool InParkingLevel() const { return false; }
  virtual bool LevelCompletePanelOpen() const { return false; }
  virtual bool GaragePanelOpen() const { return false; }
  virtual void RestartCommercialBreak() {}

  virtual void RefreshMenuCash(bool unlockNextAdPart) { (void)unlockNextAdPart; }
  virtual bool RefillFuel() { return false; }
  virtual bool MultiplyReward(int times) {
    (void)times;
    return false;
  }
  virtual bool UnlockLevel() { return false; }
  virtual bool PlayLevelOnce() { return false; }
  virtual bool ContinueOnCrash() { return false; }

  virtual void PlayInfoPanelSound() {}
  virtual void PlaySuccessPanelSound() {}
  virtual void PlayUiClick() {}
};

}  // namespace wh
