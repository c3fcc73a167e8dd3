#include "app/AutoplayRunner.h"

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "app/WindowRunner.h"
#include "content/autoplay/AutoplaySession.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

std::string LevelName() {
  // Levels are numbered from 0 on the command line, as `--level` takes them.
  return fmt::format("{} level {}", UiModeSelection::Name(MainMenuManager::SelectedMode),
                     MainMenuManager::LevelNo);
}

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
  AutoplayBot* bot = StartBot(engine, cli, err);
  if (!bot) return 1;
  const auto start = std::chrono::steady_clock::now();
  const AutoplayResult result = AutoplaySession::Run(engine, *bot, cli.autoplayLimit);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double simulated = engine.GetClock().UnscaledTime();
  out << fmt::format(
      "autoplay: {} {} after {:.1f} s of game time, profit {}, road cash {}; {:.1f} s simulated "
      "in {:.2f} s wall ({:.1f}x real time)\n",
      LevelName(), result.completed ? "completed" : "NOT completed", result.gameSeconds,
      FormatCashLevel(result.profit), FormatCashLevel(result.roadCash), simulated, wall,
      wall > 0.0 ? simulated / wall : 0.0);
  out.flush();
  if (!result.completed) {
    err << fmt::format("wheelhaven: --autoplay: {}: {}\n", LevelName(), result.failure);
    return 1;
  }
  return 0;
}

int AutoplayRunner::RunInWindow(Engine& engine, const CommandLine& cli) {
  if (!StartBot(engine, cli, std::cerr)) return 1;
  return WindowRunner::Run(engine, cli);
}

}  // namespace wh
