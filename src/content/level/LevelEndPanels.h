// The panels that end a level: the level-complete panel with its row-by-row reveal, and the
// fail panel. Both read top to bottom: a coloured title bar, the figures (label left, amount
// right, the total emphasised), the buttons.
#pragma once

#include <memory>

namespace wh {

class AnimatorController;
class GameObject;
class GamePlayManager;

namespace level_hud {

void BuildCompletePanel(GamePlayManager& manager, GameObject* canvas);
void BuildFailPanel(GamePlayManager& manager, GameObject* canvas);

// The complete panel's reveal, played in real time (the panel shows with the clock stopped):
// the title bar, then each star, each row, the total, the offer and the buttons, with the
// sound events of each.
std::shared_ptr<AnimatorController> CompletePanelReveal(int stars, int rows);

}  // namespace level_hud
}  // namespace wh
