// The main menu's interface: the top bar (back or settings icon, panel name, cash), the panels
// of the selection flow, the settings, the store, the quit question, the keyboard focus frame
// and the loading screen, wired to a menu manager.
#pragma once

#include "content/menu/MenuLevelCounts.h"
#include "platform/core/Color.h"

namespace wh {

class GameObject;
class MainMenuFlow;

// The canvas "MenuCanvas" and its panels, with every field of `menu` that names them set.
GameObject* BuildMainMenuCanvas(MainMenuFlow& menu, const MenuLevelCounts& counts);

namespace menu_build {
// The parts, each in its own file; each returns its panel.
// Four edges of `thickness` round the element's rectangle; takes no pointer input.
GameObject* MakeFrame(const char* name, GameObject* parent, const Color& color, float thickness);
GameObject* MakeMenuPanel(const char* name, const char* title, GameObject* canvas);
GameObject* BuildLevelSelectionPanel(MainMenuFlow& menu, GameObject* canvas,
                                     const MenuLevelCounts& counts, GameObject* (&levelPanels)[6]);
GameObject* BuildSettingsPanel(MainMenuFlow& menu, GameObject* canvas);
}  // namespace menu_build

}  // namespace wh
