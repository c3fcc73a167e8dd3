/*
 * Turns a button on the same object into a reward offer: Awake wires the click, and the click
 * passes the scene's settings to the registered handler.
 */
#include "services/MyRewardType.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "services/RewardHandler.h"

namespace wh {

// The handler builds analytics event names from these strings, so changing a spelling changes the
// events too.
const char* MyRewardType::Name(RewardType type) {
  switch (type) {
    case RewardType::GetCash:
      return "GetCash";
    case RewardType::RefillFuel:
      return "RefillFuel";
    case RewardType::DoubleReward:
      return "DoubleReward";
    case RewardType::UnlockLevel:
      return "UnlockLevel";
    case RewardType::PlayLevelOnce:
      return "PlayLevelOnce";
    case RewardType::GetCashAdPart:
      return "GetCashAdPart";
    case RewardType::XReward:
      return "XReward";
    case RewardType::ContinueOnCrash:
      return "ContinueOnCrash";
  }
  // Reached for a value outside the enumeration, such as a bad number set in a scene.
  return "Unknown";
}

void MyRewardType::Awake() {
  _myButton = gameObject->GetComponent<Button>();
  if (!_myButton) return;
  _myButton->onClick.RemoveAllListeners();
  _myButton->onClick.AddListener([this] { OnBtnClick(); });
}

void MyRewardType::OnBtnClick() {
  // The handler registers itself after a delay, so an early click does nothing.
  if (RewardHandler* handler = RewardHandler::Instance())
    handler->HandleReward(MyRewardtype, Amount, _stopTimeOnClick, _infoPanelPos);
}

}  // namespace wh
