// The loading screen's look, shared by the main menu and the level host: a full-screen backing
// with the title, the current label, the bar and its percentage, all centred.
#pragma once

#include <array>
#include <string>

namespace wh {

class GameObject;
class LoadingScreen;

// Builds the screen under `canvas`; `labels` are the first-half, second-half and
// near-the-end texts.
LoadingScreen* BuildLoadingScreenPanel(GameObject* canvas,
                                       const std::array<std::string, 3>& labels);

}  // namespace wh
