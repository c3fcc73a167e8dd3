// The prompts around a level: the first-level tutorial over the driving view, and the rating
// prompt (a centred panel and a smaller one at the bottom right) with the reward handler that
// owns them.
#pragma once

#include "content/ui/UiFactory.h"

namespace wh {

class GameObject;
class GamePlayManager;
class RateUs;

namespace level_hud {

// Four pages (driving, stops, doors, camera) under `hud`, each ringing the controls it names.
void BuildTutorial(GamePlayManager& manager, GameObject* hud);
// A hidden rating prompt in `box`; `compact` lays it out for a corner of the screen.
RateUs* BuildRateUsPanel(const char* name, GameObject* canvas, const ui::Box& box, bool compact);
// The level's reward handler with its two rating prompts.
void BuildRewardHandler(GameObject* canvas);

}  // namespace level_hud
}  // namespace wh
