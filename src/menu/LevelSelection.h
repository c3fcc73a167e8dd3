// The level list of one mode: every child of this object is a level button (child i is level
// i), drawn as completed, current ("PLAY"), next ("WATCH AD TO UNLOCK") or further ahead
// ("WATCH AD TO PLAY") from the mode's stored progress. A locked level asks for a rewarded
// advertisement that unlocks the next level for good or opens a further one for one play.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "state/UiModeSelection.h"

namespace wh {

class Image;
class ScrollRect;
class Sprite;

class LevelSelection : public Behaviour {
 public:
  // The reward a locked level's button asked for.
  enum class RequestedReward { None, UnlockLevel, PlayLevelOnce };

  using SpriteRef = std::shared_ptr<const Sprite>;
  SpriteRef _lockBarSprite, _playBarSprite, _completedBarSprite;
  SpriteRef _unlockLevelAdBar, _playOnceLevelAdBar;
  SpriteRef _unlockAdIcon, _playOnceAdIcon;
  std::vector<SpriteRef> _activeLevelSprite, _deactiveLevelSprite;
  Ref<ScrollRect> _myScroll;
  Ref<GameObject> _levelSelectionOutline;
  // The mode whose progress key this list reads (set in the scene).
  UiModeSelection::Modes _myMode = UiModeSelection::Modes::CityPickDrop;

  int _playOnceLevelNo = -1;
  int _playOnceModeNo = -1;

  void CheckLevelsState();
  void SetScrollWithSelectedLevel();
  void SelectLevel(Transform* levelTransform);
  void UnlockLevelThroughAd();
  void UnlockLevelForPlayOnceThroughAd();
  void LevelSelectionAppearSoundDelay();

  // The last reward asked for, until the rewards subsystem takes these requests over.
  RequestedReward LastRequestedReward() const { return requested_; }
  int LevelCount() const;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  int Progress() const;
  void RequestReward(RequestedReward reward, int level);
  RoutineHandle soundDelay_;
  RequestedReward requested_ = RequestedReward::None;
};

}  // namespace wh
