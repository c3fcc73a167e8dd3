/*
 * Registers three console commands that let a script drive and check the main menu, each backed by
 * a handler that looks up the running menu anew on every call. A handler returns a success flag
 * with a text, and a missing menu is reported as a failure. Granting a reward also needs a chosen
 * level list whose last request is not `None`.
 */
#include "menu/MenuConsoleCommands.h"

#include "menu/LevelSelection.h"
#include "menu/MainMenuFlow.h"
#include "menu/MenuKeyboardFocus.h"
#include "platform/ui/Selectable.h"
#include "services/RewardConsoleCommands.h"

namespace wh {
namespace {

ConsoleResult GrantReward(const std::vector<std::string>&) {
  // The cast gives null both when no manager exists and when it is not a `MainMenuFlow`, so one
  // check covers both.
  auto* menu = dynamic_cast<MainMenuFlow*>(MainMenuManager::Instance());
  if (!menu) return {false, "no main menu is running"};
  LevelSelection* list = menu->SelectedLevelSelection;
  if (!list) return {false, "no mode with levels has been chosen"};
  if (list->LastRequestedReward() == LevelSelection::RequestedReward::None)
    return {false, "no locked level has asked for a reward"};
  return GrantRunningReward(
      {MyRewardType::RewardType::UnlockLevel, MyRewardType::RewardType::PlayLevelOnce});
}

ConsoleResult Stack(const std::vector<std::string>&) {
  auto* menu = dynamic_cast<MainMenuFlow*>(MainMenuManager::Instance());
  if (!menu) return {false, "no main menu is running"};
  std::string out;
  for (const Ref<GameObject>& panel : menu->OpenedPanels()) {
    if (!out.empty()) out += " > ";
    // A panel whose reference has died keeps its place as "(gone)", as in "A > (gone) > C". An
    // empty stack succeeds with empty text.
    out += panel ? panel->name : "(gone)";
  }
  return {true, out};
}

ConsoleResult ExpectFocus(const std::vector<std::string>& args) {
  MenuKeyboardFocus* focus = nullptr;
  if (MainMenuManager::Instance()) {
    if (GameObject* canvas = GameObject::Find("MenuCanvas"))
      focus = canvas->GetComponent<MenuKeyboardFocus>();
  }
  if (!focus) return {false, "no main menu with keyboard focus is running"};
  Selectable* focused = focus->Focused();
  const std::string name = focused ? focused->gameObject->name : "(nothing)";
  // Without an argument the command just reports the focus. With "(nothing)" it succeeds only when
  // no element has it.
  if (!args.empty() && name != args[0])
    return {false, fmt::format("expected the focus on '{}', found it on '{}'", args[0], name)};
  return {true, name};
}

}  // namespace

void RegisterMenuConsoleCommands() {
  Console& console = Engine::Current().GetConsole();
  console.Register("menu.grant-reward",
                   "grant the reward the last locked level asked for, as if its ad was watched",
                   GrantReward);
  console.Register("menu.focus",
                   "menu.focus [NAME]  - the element with the keyboard focus (fails "
                   "when it is not NAME)",
                   ExpectFocus);
  console.Register("menu.stack", "list the main menu's open panels, bottom first", Stack);
}

}  // namespace wh
