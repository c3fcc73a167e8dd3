// The driving display of a level, built under the level's HUD: the strip with speed, stops and
// passengers, the skill and fuel gauges with the low-fuel warning and refill button, the turn
// arrows and the passenger–driver dialogue box (free drive's strip holds the speed alone). It
// clears the driving panel's controls, the level caption and the side bars, and reads by day and
// night on its dark, see-through backing.
#pragma once

namespace wh {

class GameObject;
class GamePlayManager;
class PickDropScenesUIManager;

namespace level_hud {

PickDropScenesUIManager* BuildPickDropHud(GamePlayManager& manager, GameObject* hud);
// Console commands for desktop play and scripted runs: hud.fuel, hud.knock, hud.dialogue,
// hud.refill.
void RegisterPickDropHudCommands();

}  // namespace level_hud
}  // namespace wh
