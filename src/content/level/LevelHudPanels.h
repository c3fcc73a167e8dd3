// The running level's own display, built into the host scene: the road-cash counter and its
// pop-up, the pause button and panel, the horn and music bars, the commercial break's pop-up and
// screen cover, and the areas kept free for banners.
#pragma once

namespace wh {

class GameObject;
class GamePlayManager;

namespace level_hud {

// Parts of the driving display, under `hud` (hidden at stops and when the level ends).
void BuildCashCounter(GamePlayManager& manager, GameObject* hud);
void BuildHornAndMusicBars(GamePlayManager& manager, GameObject* hud);
void BuildPauseButton(GamePlayManager& manager, GameObject* hud);
// Panels over the whole canvas.
void BuildPausePanel(GamePlayManager& manager, GameObject* canvas);
void BuildCommercialBreak(GamePlayManager& manager, GameObject* canvas);
void BuildSafetyBanners(GamePlayManager& manager, GameObject* canvas);

}  // namespace level_hud
}  // namespace wh
