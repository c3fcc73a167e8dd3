// The soak's random play on a small stand-in level (a level manager, a row of buttons, a pause
// panel and a menu scene): a seed repeats its events exactly, presses arrive through the pointer
// path, and however the events fall the level is never left paused or away for long, nor
// restarted more often than allowed.
#include <gtest/gtest.h>

#include <sstream>

#include "app/InputFuzzer.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "state/GameScenes.h"

namespace wh {
namespace {

struct Outcome {
  std::string log;
  int clicks = 0;
  int entries = 0;
  double longestPause = 0.0;
  double longestAway = 0.0;
};

Outcome Play(uint64_t seed, double seconds, bool leavesForMenu = true) {
  Log::SetConsoleEnabled(false);
  MainMenuManager::ResetSelection();
  Outcome outcome;
  Engine engine;
  engine.Scenes().Register(GameScenes::kMainMenu, [](Scene&) { GameObject::Create("Menu"); });
  engine.Scenes().Register(GameScenes::kGamePlayScenesManager, [&outcome](Scene&) {
    auto* level = GameObject::Create("Level")->AddComponent<GamePlayManager>();
    Canvas* canvas = UiBuilder::CreateCanvas("Hud");
    const char* names[] = {"Horn", "Doors", "Lights"};
    for (int i = 0; i < 3; ++i) {
      Button* b = UiBuilder::CreateButton(names[i], canvas->transform, names[i]);
      b->GetComponent<RectTransform>()->anchoredPosition = {-300.0f + 300.0f * i, 0.0f};
      b->onClick.AddListener([&outcome] { ++outcome.clicks; });
    }
    Button* pause = UiBuilder::CreateButton("Pause", canvas->transform, "II");
    pause->GetComponent<RectTransform>()->anchoredPosition = {0.0f, 300.0f};
    pause->onClick.AddListener([level] { level->UIClick("Pause"); });
    // The pause panel covers the buttons, as the game's does, and offers a retry.
    Canvas* panel = UiBuilder::CreateCanvas("PausePanel");
    panel->sortingOrder = 10;
    Button* retry = UiBuilder::CreateButton("Retry", panel->transform, "RETRY");
    retry->GetComponent<RectTransform>()->sizeDelta = {1920.0f, 1080.0f};
    retry->onClick.AddListener([level] { level->UIClick("Retry"); });
    panel->gameObject->SetActive(false);
    level->_pausePanel = panel->gameObject;
  });
  std::ostringstream log;
  engine.AddSystem(std::make_unique<InputFuzzer>(
      engine, InputFuzzer::Options{.seed = seed, .maxRestarts = 3, .leavesForMenu = leavesForMenu},
      log));
  engine.Scenes().LoadSceneAsync(GameScenes::kGamePlayScenesManager);
  double pausedSince = -1.0;
  double awaySince = -1.0;
  Ref<GamePlayManager> seen;
  const double frame = engine.Options().frameTime;
  for (double t = 0.0; t < seconds; t += frame) {
    engine.RunFrame();
    GamePlayManager* level = GamePlayManager::Instance();
    // Counted here, not taken from the fuzzer: the allowance is what is being checked.
    if (level && level != seen.Get()) {
      seen = level;
      ++outcome.entries;
    }
    pausedSince = level && level->IsPaused() ? (pausedSince < 0.0 ? t : pausedSince) : -1.0;
    awaySince = level ? -1.0 : (awaySince < 0.0 ? t : awaySince);
    if (pausedSince >= 0.0) outcome.longestPause = std::max(outcome.longestPause, t - pausedSince);
    if (awaySince >= 0.0) outcome.longestAway = std::max(outcome.longestAway, t - awaySince);
  }
  outcome.log = log.str();
  Log::SetConsoleEnabled(true);
  MainMenuManager::ResetSelection();
  return outcome;
}

TEST(InputFuzzer, ASeedRepeatsItsEventsExactlyAndAnotherSeedDoesNot) {
  const Outcome first = Play(7, 120.0);
  const Outcome again = Play(7, 120.0);
  const Outcome other = Play(8, 120.0);
  EXPECT_EQ(first.log, again.log);
  EXPECT_EQ(first.clicks, again.clicks);
  EXPECT_NE(first.log, other.log);
  // Two minutes see every kind of event.
  for (const char* kind :
       {"press 'Hud/", "key ", "camera C", "pause Escape", "resume: Escape", "times more",
        "restart the level", "back to the menu", "enter the level from the menu"}) {
    EXPECT_NE(first.log.find(kind), std::string::npos) << kind << " in\n" << first.log;
  }
}

TEST(InputFuzzer, PressesArriveAndTheLevelIsNeverLeftPausedAwayOrRestartedTooOften) {
  // Seed 7 once pressed the pause button twice in a row; the second press landed on the panel
  // the first had opened, a restart beyond the allowance.
  for (uint64_t seed : {1, 2, 3, 4, 7}) {
    const Outcome outcome = Play(seed, 90.0);
    EXPECT_GT(outcome.clicks, 0) << "seed " << seed;
    EXPECT_LE(outcome.entries, 4) << "seed " << seed << "\n" << outcome.log;
    EXPECT_LT(outcome.longestPause, 5.0) << "seed " << seed << "\n" << outcome.log;
    EXPECT_LT(outcome.longestAway, 6.0) << "seed " << seed << "\n" << outcome.log;
  }
}

// The bots' tour moves between levels itself: the fuzzer must neither leave a level for the
// menu nor load one, and still restarts within the allowance.
TEST(InputFuzzer, LeftToStayInTheLevelItNeverGoesToTheMenu) {
  for (uint64_t seed : {1, 2, 3}) {
    const Outcome outcome = Play(seed, 120.0, false);
    EXPECT_EQ(outcome.log.find("menu"), std::string::npos) << "seed " << seed << "\n"
                                                           << outcome.log;
    EXPECT_EQ(outcome.longestAway, 0.0) << "seed " << seed;
    EXPECT_LE(outcome.entries, 4) << "seed " << seed;
  }
}

}  // namespace
}  // namespace wh
