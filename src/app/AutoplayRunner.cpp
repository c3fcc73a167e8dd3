/*
 * Runs the bots from the command line: one level headless, one level in a window, or the whole
 * tour. Each entry point checks the requested bus, lends it through a local LentBus, and only then
 * starts the bot or the tour, so the level loads with the lent bus already in the store. The
 * stored selection comes back when that local goes out of scope, whichever return is taken.
 * Results leave through the streams and the exit code.
 */
#include "app/AutoplayRunner.h"

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayTour.h"
#include "app/CommandLine.h"
#include "app/WindowRunner.h"
#include "content/autoplay/AutoplayBot.h"
#include "content/autoplay/AutoplaySession.h"
#include "content/vehicles/BusSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/store/KeyValueStore.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

std::string LevelName() {
  // Levels are numbered from 0 on the command line, as `--level` takes them.
  return fmt::format("{} level {}", UiModeSelection::Name(MainMenuManager::SelectedMode),
                     MainMenuManager::LevelNo);
}

// `--bus N` for the length of a run: the stored selection is the player's and comes back when
// the run ends.
class LentBus {
 public:
  // The initializer reads the player's selection before the body overwrites it; the other way
  // round the lent bus would be kept for good.
  LentBus(KeyValueStore& store, int bus)
      : store_(store), kept_(store.GetInt(ProgressStore::kSelectedVehicle)) {
    store_.SetInt(ProgressStore::kSelectedVehicle, bus);
  }
  ~LentBus() { store_.SetInt(ProgressStore::kSelectedVehicle, kept_); }
  // A copy would write the kept selection back a second time, possibly in the middle of another
  // loan.
  LentBus(const LentBus&) = delete;
  LentBus& operator=(const LentBus&) = delete;

 private:
  // Has to outlive the loan, since the destructor still writes to it.
  KeyValueStore& store_;
  int kept_;
};

// The bus `--bus` asks for, or an error naming the buses there are.
bool CheckBus(const CommandLine& cli, std::ostream& err) {
  if (!cli.bus) return true;
  const std::vector<std::string> names = BusPrefabNames();
  // Buses count from 0: with 3 in the garage, 2 passes and 3 is refused.
  if (*cli.bus < static_cast<int>(names.size())) return true;
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    list += fmt::format("{}{} {}", i ? ", " : "", i, names[i]);
  }
  err << fmt::format("wheelhaven: --bus: there is no bus {}; the garage has {} buses ({})\n",
                     *cli.bus, names.size(), list);
  return false;
}

// Fills the caller's optional, so the loan lasts as long as the caller's scope. Without `--bus` it
// stays empty and the stored selection is not touched.
void LendBus(Engine& engine, const CommandLine& cli, std::optional<LentBus>& lent) {
  if (cli.bus) lent.emplace(engine.Store(), *cli.bus);
}

// Sets up the bot first and asks for the scene only if that worked, so a failure leaves no load
// under way. On null the reason is already on `err`.
AutoplayBot* StartBot(Engine& engine, const CommandLine& cli, std::ostream& err) {
  std::string why;
  AutoplayBot* bot = AutoplaySession::Start(engine, &std::cout, &why);
  if (!bot) {
    err << fmt::format("wheelhaven: --autoplay: {}\n", why);
    return nullptr;
  }
  engine.Scenes().LoadSceneAsync(cli.scene);
  return bot;
}

}  // namespace

int AutoplayRunner::RunHeadless(Engine& engine, const CommandLine& cli, std::ostream& out,
                                std::ostream& err) {
  if (!CheckBus(cli, err)) return 2;
  std::optional<LentBus> lent;
  LendBus(engine, cli, lent);
  AutoplayBot* bot = StartBot(engine, cli, err);
  if (!bot) return 1;
  const auto start = std::chrono::steady_clock::now();
  const AutoplayResult result =
      AutoplaySession::Run(engine, *bot, cli.autoplayLimit, cli.freeDriveTime);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The clock's whole running time, which fits a run of one level; the tour takes differences
  // because its levels share one clock.
  const double simulated = engine.GetClock().UnscaledTime();
  // The last figure is simulated time over wall time: 300 s simulated in 20 s gives 15.0x. A wall
  // time of zero prints 0.0 instead of dividing.
  out << fmt::format(
      "autoplay: {} {} after {:.1f} s of game time, profit {}, road cash {}, {} impacts; {:.1f} s "
      "simulated in {:.2f} s wall ({:.1f}x real time)\n",
      LevelName(), result.completed ? "completed" : "NOT completed", result.gameSeconds,
      FormatCashLevel(result.profit), FormatCashLevel(result.roadCash), result.impacts, simulated,
      wall, wall > 0.0 ? simulated / wall : 0.0);
  // Free drive has no stops to tell of: where the drive took the bus.
  if (UiModeSelection::IsFreeDrive(MainMenuManager::SelectedMode)) {
    out << fmt::format("autoplay: {}\n", bot->Progress());
  }
  // Flushed before the error is written, so that the result line comes first when both streams end
  // in the same terminal.
  out.flush();
  if (!result.completed) {
    err << fmt::format("wheelhaven: --autoplay: {}: {}\n", LevelName(), result.failure);
    return 1;
  }
  return 0;
}

int AutoplayRunner::RunInWindow(Engine& engine, const CommandLine& cli) {
  if (!CheckBus(cli, std::cerr)) return 2;
  std::optional<LentBus> lent;
  LendBus(engine, cli, lent);
  // Only success matters here: the bot does its work within the frames the window runs.
  if (!StartBot(engine, cli, std::cerr)) return 1;
  return WindowRunner::Run(engine, cli);
}

int AutoplayRunner::RunTour(Engine& engine, const CommandLine& cli, std::ostream& out,
                            std::ostream& err) {
  if (!CheckBus(cli, err)) return 2;
  std::optional<LentBus> lent;
  LendBus(engine, cli, lent);
  const std::vector<std::string> names = BusPrefabNames();
  // Read back after the loan, so it names the lent bus or else the player's own. The player's
  // stored number has not been through CheckBus, hence the range test that falls back to "?".
  const int bus = engine.Store().GetInt(ProgressStore::kSelectedVehicle);
  out << fmt::format("autoplay-all: bus {} {}, seed {}\n", bus,
                     bus >= 0 && bus < static_cast<int>(names.size()) ? names[bus] : "?", cli.seed);
  AutoplayTour::Options options;
  options.levelsPerMode = cli.tourLevels.value_or(AutoplayTour::kLevelsPerMode);
  options.limit = cli.autoplayLimit;
  options.freeDrive = cli.freeDriveTime;
  options.seed = cli.seed;
  return AutoplayTour(engine, options).Run(out, err);
}

}  // namespace wh
