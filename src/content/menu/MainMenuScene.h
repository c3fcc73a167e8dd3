// The "MainMenu" scene: the menu manager with its interface in front of the player's bus at a
// terminal, lit, under a slowly swaying camera.
#pragma once

namespace wh {

class Scene;
void BuildMainMenuScene(Scene& scene);

}  // namespace wh
