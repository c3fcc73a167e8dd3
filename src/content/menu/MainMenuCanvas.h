// The main menu's interface: the top bar (back or settings icon, panel name, cash), the panels
// of the selection flow, the settings, the store, the quit question, the keyboard focus frame
// and the loading screen, wired to a menu manager.
#pragma once

#include "content/menu/MenuLevelCounts.h"
#include "content/ui/UiFactory.h"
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
// A hidden panel with the shared appear and disappear animation and its specs; the panels of
// the selection flow take the default box.
GameObject* MakeMenuPanel(const char* name, const char* title, GameObject* canvas,
                          const ui::Box& box = {{0.5f, 0.5f}, {0.0f, -60.0f}, {1600.0f, 640.0f}});
GameObject* BuildLevelSelectionPanel(MainMenuFlow& menu, GameObject* canvas,
                                     const MenuLevelCounts& counts, GameObject* (&levelPanels)[6]);
GameObject* BuildSettingsPanel(MainMenuFlow& menu, GameObject* canvas);
}  // namespace menu_build

}  // namespace wh
