// The road-cash multiplier offer of the level's HUD: a button under the cash pop-up with the
// multiplier and a bar of segments that drain one after another.
#pragma once

namespace wh {

class GameObject;
class GamePlayManager;

namespace level_hud {

void BuildRewardMultiplierButton(GamePlayManager& manager, GameObject* hud);

}  // namespace level_hud
}  // namespace wh
