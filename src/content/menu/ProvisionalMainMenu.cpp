/*
 * Builds the menu's objects in code: a root with the menu manager and a start-up behaviour, a
 * canvas with the title, the cash and the Play button, and a loading panel on a canvas of its own.
 * The behaviour writes the store's defaults when it wakes, then refreshes the cash label from the
 * store on each update. Play shows the hidden panel and lets that panel load the gameplay manager
 * scene.
 */
#include "content/menu/ProvisionalMainMenu.h"

#include "content/level/LoadingScreenPanel.h"
#include "content/ui/UiFactory.h"
#include "game/LoadingScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

class ProvisionalMenuStart : public Behaviour {
 public:
  Ref<Text> cashText;

 protected:
  void Awake() override {
    KeyValueStore& store = Engine::Current().Store();
    ProgressStore::WriteFirstStartDefaults(store);
    MainMenuManager::IsPlayOnceLevel = false;
    Time::SetTimeScale(1.0f);
  }
  void Update() override {
    // The builder sets the label only after adding this component, so an unset one is skipped.
    if (cashText)
      cashText->text = FormatCashMenu(Engine::Current().Store().GetInt(ProgressStore::kTotalCash));
  }
};

}  // namespace

void BuildProvisionalMainMenu(Scene&) {
  GameObject* root = GameObject::Create("MainMenu");
  root->AddComponent<MainMenuManager>();
  auto* start = root->AddComponent<ProvisionalMenuStart>();
  GameObject* canvas = ui::MakeCanvas("MenuCanvas");
  ui::MakePanel("Background", canvas, Color(0.05f, 0.1f, 0.2f, 1.0f));
  ui::MakeText("Title", canvas, "WHEELHAVEN", {{0.5f, 0.5f}, {0, 250}, {1400, 160}}, 120,
               Color(1.0f, 0.82f, 0.25f, 1.0f));
  start->cashText = ui::MakeText("Cash", canvas, "", {{1.0f, 1.0f}, {-220, -60}, {400, 70}}, 48);
  // Over the menu while it loads the level: the first half of the level's loading bar.
  Ref<LoadingScreen> loading =
      BuildLoadingScreenPanel(ui::MakeCanvas("LoadingCanvas", 10),
                              {"LOADING LEVEL...", "PREPARING THE ROUTE...", "ALMOST THERE..."});
  // Hidden until Play is pressed; the handler must activate it before it starts the load.
  loading->gameObject->SetActive(false);
  ui::MakeButton("Play", canvas, "PLAY", {{0.5f, 0.5f}, {0, -60}, {420, 130}}, [loading] {
    if (!loading) return;
    loading->gameObject->SetActive(true);
    loading->LoadScene(GameScenes::kGamePlayScenesManager, LoadSceneMode::Single, true);
  });
}

}  // namespace wh
