// The main menu's interface on a scene of its own (no terminal scenery), with five levels a
// mode, and a host scene to hand over to; buttons are pressed through their click listeners.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/menu/MainMenuCanvas.h"
#include "menu/LevelSelection.h"
#include "menu/MainMenuFlow.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/GameScenes.h"

namespace wh {

class MenuFixture : public ::testing::Test {
 protected:
  static constexpr int kLevels = 5;

  void SetUp() override {
    Log::SetConsoleEnabled(false);
    MainMenuManager::ResetSelection();
    engine.Scenes().Register(GameScenes::kMainMenu, [](Scene&) {
      GameObject* root = GameObject::Create("MainMenu");
      auto* menu = root->AddComponent<MainMenuFlow>();
      BuildMainMenuCanvas(*menu, MenuLevelCounts{kLevels, kLevels, kLevels, kLevels});
    });
    engine.Scenes().Register(GameScenes::kGamePlayScenesManager,
                             [](Scene&) { GameObject::Create("HostRoot"); });
  }
  void TearDown() override {
    MainMenuManager::ResetSelection();
    Log::SetConsoleEnabled(true);
  }

  // Loads the menu and lets it start.
  void OpenMenu() {
    engine.Scenes().LoadSceneNow(GameScenes::kMainMenu);
    engine.RunFrames(2);
    menu = dynamic_cast<MainMenuFlow*>(MainMenuManager::Instance());
    ASSERT_NE(menu, nullptr);
  }

  GameObject* At(const std::string& path) const {
    GameObject* o = GameObject::Find("MenuCanvas/" + path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // A press as a finger makes it: ignored unless shown and interactable.
  void Press(const std::string& path) {
    GameObject* o = At(path);
    ASSERT_NE(o, nullptr);
    auto* button = o->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << path;
    if (o->ActiveInHierarchy() && button->IsInteractable()) button->onClick.Invoke();
  }
  // A press, then the panel change's animation played out.
  void PressAndSettle(const std::string& path) {
    Press(path);
    engine.RunFor(0.4);
  }
  std::string TextAt(const std::string& path) const {
    GameObject* o = At(path);
    auto* text = o ? o->GetComponent<Text>() : nullptr;
    return text ? text->text : "(no text)";
  }
  // The open panels, bottom first, as "MainMenuPanel > ...".
  std::string Stack() const {
    std::string out;
    for (const Ref<GameObject>& panel : menu->OpenedPanels()) {
      if (!out.empty()) out += " > ";
      out += panel ? panel->name : "(gone)";
    }
    return out;
  }
  // The panels shown, in the canvas's order.
  std::string ShownPanels() const {
    std::string out;
    for (const char* name :
         {"MainMenuPanel", "ModeSelectionPanel", "LevelSelectionPanel", "GaragePanel",
          "WeatherSelectionPanel", "SettingsPanel", "StorePanel"}) {
      if (GameObject* o = At(name); o && o->ActiveSelf())
        out += out.empty() ? name : std::string(" ") + name;
    }
    return out;
  }
  KeyValueStore& Store() { return engine.Store(); }

  Engine engine;
  MainMenuFlow* menu = nullptr;
};

}  // namespace wh
