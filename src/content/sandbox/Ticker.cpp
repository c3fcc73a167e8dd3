#include "content/sandbox/Ticker.h"

namespace wh {

void Ticker::Start() {
  RestartRoutine(gameRoutine_, CountGameSeconds());
  RestartRoutine(realRoutine_, CountRealSeconds());
  Engine::Current().GetConsole().Register("sandbox.timescale", "sets the time scale: sandbox.timescale S",
      [](const std::vector<std::string>& args) {
        if (args.size() != 1) return ConsoleResult{false, "usage: sandbox.timescale S"};
        Time::SetTimeScale(std::stof(args[0]));
        return ConsoleResult{true, fmt::format("time scale {}", Time::TimeScale())};
      });
}

Routine Ticker::CountGameSeconds() {
  while (true) {
    co_await WaitForSeconds(1.0);
    Log::Info("Sandbox tick {}", ++gameTicks);
  }
}

Routine Ticker::CountRealSeconds() {
  while (true) {
    co_await WaitForSecondsRealtime(1.0);
    Log::Info("Sandbox real tick {}", ++realTicks);
  }
}

}  // namespace wh
