/*
 * Lets the console end a reward offer in place of an advertisement. Each command first looks up
 * the running offer, then hides the info panels and calls the same handler methods that report a
 * real outcome, so the reward, panels and sounds follow the normal path.
 */
#include "services/RewardConsoleCommands.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "services/RewardHandler.h"

namespace wh {
namespace {

// Returns null and fills `error` when there is nothing to end; on success `error` is left
// untouched.
RewardHandler* RunningOffer(ConsoleResult& error) {
  RewardHandler* handler = RewardHandler::Instance();
  if (!handler) {
    error = {false, "no reward handler is registered"};
    return nullptr;
  }
  if (!handler->_rewardInProgress) {
    error = {false, "no reward offer is running"};
    return nullptr;
  }
  return handler;
}

// Hides just the objects. The handler's HidePanels would also clear the in-progress flag and may
// restart the clock before the outcome is applied.
void HideInfoPanels(RewardHandler& handler) {
  if (handler._infoPanelCentre) handler._infoPanelCentre->SetActive(false);
  if (handler._infoPanelBottomRight) handler._infoPanelBottomRight->SetActive(false);
}

ConsoleResult EndUnsuccessful(IAdsManager::RewardUnsuccessfulReason reason) {
  ConsoleResult error;
  RewardHandler* handler = RunningOffer(error);
  if (!handler) return error;
  // Must come before the outcome, because RewardUnSuccessful opens an info panel of its own.
  HideInfoPanels(*handler);
  handler->RewardUnSuccessful(reason);
  return {true, "reward not granted"};
}

}  // namespace

ConsoleResult GrantRunningReward(std::initializer_list<MyRewardType::RewardType> expected) {
  ConsoleResult error;
  RewardHandler* handler = RunningOffer(error);
  if (!handler) return error;
  // Copied before granting, since the outcome callback runs inside GrantReward and could start
  // another offer that overwrites the field.
  const MyRewardType::RewardType type = handler->_rewardType;
  // A mismatch returns before anything changes, so the offer keeps running.
  if (expected.size() > 0 && std::find(expected.begin(), expected.end(), type) == expected.end())
    return {false, fmt::format("the running offer is {}", MyRewardType::Name(type))};
  HideInfoPanels(*handler);
  handler->GrantReward();
  return {true, fmt::format("{} granted", MyRewardType::Name(type))};
}

void RegisterRewardConsoleCommands() {
  Console& console = Engine::Current().GetConsole();
  console.Register("reward.grant", "grant the running reward offer, as a watched ad would",
                   [](const std::vector<std::string>&) { return GrantRunningReward(); });
  console.Register("reward.close", "end the running reward offer as an ad closed early would",
                   [](const std::vector<std::string>&) {
                     return EndUnsuccessful(IAdsManager::RewardUnsuccessfulReason::UserClosedAd);
                   });
  console.Register("reward.fail", "end the running reward offer as an ad that failed to show",
                   [](const std::vector<std::string>&) {
                     return EndUnsuccessful(IAdsManager::RewardUnsuccessfulReason::AdFailedToShow);
                   });
}

}  // namespace wh
