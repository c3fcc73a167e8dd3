// A stand-in main menu: writes the first-start defaults, shows the cash, and starts the
// selected level.
#pragma once

namespace wh {

class Scene;
void BuildProvisionalMainMenu(Scene& scene);

}  // namespace wh
