// A general reward button: the kind of reward, its amount and how the offer shows, all set in
// the scene; a click hands them to the reward handler.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class Button;

class MyRewardType : public Behaviour {
 public:
  enum class RewardType : int32_t {
    GetCash = 0,
    RefillFuel = 1,
    DoubleReward = 2,
    UnlockLevel = 3,
    PlayLevelOnce = 4,
    GetCashAdPart = 5,
    XReward = 6,
    ContinueOnCrash = 7,
  };
  // Which pair of panels shows the offer's messages.
  enum class InfoPanelPosition : int32_t { Centre = 0, BottomRight = 1 };

  static const char* Name(RewardType type);

  RewardType MyRewardtype = RewardType::GetCash;
  int32_t Amount = 0;
  Ref<Button> _myButton;
  bool _stopTimeOnClick = false;
  InfoPanelPosition _infoPanelPos = InfoPanelPosition::Centre;

  void OnBtnClick();

 protected:
  // Takes over its button: the click reaches only this offer.
  void Awake() override;
};

}  // namespace wh
