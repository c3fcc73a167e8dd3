/*
 * Puts a bot into the game and steps the engine until the play has an outcome. Start must come
 * before the level's scene loads; Run then renders frame after frame, and the bot acts by itself
 * as a component while the loop only watches the level, the clock and the quit request. Each way
 * out of the loop fills the result with either completion or a reason for failure.
 */
#include "content/autoplay/AutoplaySession.h"

#include <fmt/format.h>

#include "content/autoplay/AutoplayBot.h"
#include "content/autoplay/AutoplayBots.h"
#include "content/level/LevelCollisionLinks.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

bool Completed(const GamePlayManager& level) {
  // Only a completion fills the table; a failure leaves it empty.
  return !level.StatLabels()[GamePlayManager::kStatCount - 1].empty();
}

std::string FailureText(const GamePlayManager& level) {
  return level.FailedReason() == GamePlayManager::LevelFailedReason::OutOfFuel
             ? "the level failed: the bus ran out of fuel"
             : "the level failed: the bus crashed";
}

// The cast gives null for missing links and for links of another type, and both count as no
// knocks.
int KnocksCounted() {
  auto* links = dynamic_cast<LevelCollisionLinks*>(CollisionCheckLinks::Instance());
  return links ? links->Knocks() : 0;
}

}  // namespace

AutoplayBot* AutoplaySession::Start(Engine& engine, std::ostream* transcript, std::string* why) {
  const UiModeSelection::Modes mode = MainMenuManager::SelectedMode;
  GameObject* host = engine.CreateObject("Autoplay");
  // Without this the level's scene load would remove the bot along with the old scene.
  engine.DontDestroyOnLoad(host);
  AutoplayBot* bot = AddAutoplayBot(mode, *host);
  if (!bot) {
    if (why) *why = fmt::format("no bot plays the mode {}", UiModeSelection::Name(mode));
    // Leaves no empty host behind in a mode that cannot be played.
    engine.Destroy(host);
    return nullptr;
  }
  bot->transcript = transcript;
  return bot;
}

AutoplayResult AutoplaySession::Run(Engine& engine, const AutoplayBot& bot, double limit,
                                    double freeDrive) {
  AutoplayResult result = Play(engine, bot, limit, freeDrive);
  // Play returns from several places; reading the knocks here covers them all.
  result.impacts = KnocksCounted();
  return result;
}

AutoplayResult AutoplaySession::Play(Engine& engine, const AutoplayBot& bot, double limit,
                                     double freeDrive) {
  AutoplayResult result;
  Clock& clock = engine.GetClock();
  const double start = clock.Time();
  // Unscaled time runs on during a pause, so a limit of 900 also ends the run after 1800 unscaled
  // seconds.
  const double startUnscaled = clock.UnscaledTime();
  const bool freeDriving = UiModeSelection::IsFreeDrive(MainMenuManager::SelectedMode);
  double endedAt = -1.0;
  while (!engine.QuitRequested()) {
    engine.RunFrame();
    const double now = clock.Time() - start;
    // Fetched anew after every frame, as the level may not exist yet and a scene load can replace
    // it.
    GamePlayManager* level = GamePlayManager::Instance();
    if (level && level->IsLevelFinished()) {
      // Keeps the first finished frame, so the reported time leaves out the wait for the panel.
      if (endedAt < 0.0) endedAt = now;
      result.gameSeconds = endedAt;
      if (!Completed(*level)) {
        result.failure = FailureText(*level);
        return result;
      }
      result.profit = level->StatCounts()[GamePlayManager::kStatCount - 1];
      result.roadCash = level->InGameCollectedCash();
      if (level->GetCompletePanelActiveState()) {
        result.completed = true;
        return result;
      }
      // The panel stops the clock; until it shows, game time runs on.
      if (now - endedAt > kPanelWait) {
        result.failure =
            fmt::format("the level completed, but its panel did not show within {} s", kPanelWait);
        return result;
      }
      // A finished level skips the free-drive and time-limit checks below; the panel wait above
      // applies instead.
      continue;
    }
    // Tested before the limit, so a free drive whose time equals the limit still completes.
    if (freeDriving && now >= freeDrive) {
      result.gameSeconds = now;
      result.roadCash = level ? level->InGameCollectedCash() : 0;
      result.completed = true;
      return result;
    }
    // A clock held at scale 0 (a pause nobody lifts) would never reach the limit.
    if (now > limit || clock.UnscaledTime() - startUnscaled > 2.0 * limit) {
      result.gameSeconds = now;
      result.failure = fmt::format("no end of the level after {:.0f} s of game time ({})", limit,
                                   bot.Progress());
      return result;
    }
  }
  result.gameSeconds = clock.Time() - start;
  result.failure = "the game quit before the level ended";
  return result;
}

}  // namespace wh
