// The reward handler's four panels (success and information, centred and in the bottom-right
// corner) and the game's reward owners, shared by the main menu and the level's host scene.
#pragma once

namespace wh {

class GameObject;
class RewardHandler;

namespace reward_ui {

// Builds the panels on `canvas` (their close buttons end the offer) and wires the handler to
// the game's reward owners.
void BuildRewardPanels(RewardHandler& handler, GameObject* canvas);

}  // namespace reward_ui
}  // namespace wh
