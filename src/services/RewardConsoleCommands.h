// Console stand-ins for the advertising manager's word on a rewarded advertisement, for desktop
// play and scripted runs: `reward.grant`, `reward.close`, `reward.fail` end the running offer as
// a watched, closed-early or failed advertisement would.
#pragma once

#include <initializer_list>

#include "platform/core/Console.h"
#include "services/MyRewardType.h"

namespace wh {

void RegisterRewardConsoleCommands();

// Grants the running offer as a watched advertisement would; fails when no offer runs or when
// it is not one of `expected` (empty: any). A not-available panel that the offer showed for want
// of an advertising manager goes first, since with a watched advertisement it would not show.
ConsoleResult GrantRunningReward(std::initializer_list<MyRewardType::RewardType> expected = {});

}  // namespace wh
