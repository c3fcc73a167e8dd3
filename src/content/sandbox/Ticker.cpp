/*
 * Runs two endless coroutines side by side, one counting scaled seconds and one real seconds, and
 * registers a console command that sets the scale between them.
 */
#include "content/sandbox/Ticker.h"

#include "platform/core/NumberParsing.h"

namespace wh {

void Ticker::Start() {
  RestartRoutine(gameRoutine_, CountGameSeconds());
  RestartRoutine(realRoutine_, CountRealSeconds());
  Engine::Current().GetConsole().Register(
      "sandbox.timescale", "sets the time scale: sandbox.timescale S",
      [](const std::vector<std::string>& args) {
        constexpr const char* kUsage = "usage: sandbox.timescale S (0 to 100)";
        if (args.size() != 1) return ConsoleResult{false, kUsage};
        std::optional<float> scale = ParseFiniteFloat(args[0]);
        // The empty check must come first, since an empty optional may not be dereferenced. Both
        // ends are allowed: 0 passes, -1 gets the usage text.
        if (!scale || *scale < 0.0f || *scale > Clock::kMaximumTimeScale) {
          return ConsoleResult{
              false,
              fmt::format("sandbox.timescale: \"{}\" is not a time scale; {}", args[0], kUsage)};
        }
        Time::SetTimeScale(*scale);
        return ConsoleResult{true, fmt::format("time scale {}", Time::TimeScale())};
      });
}

Routine Ticker::CountGameSeconds() {
  while (true) {
    // The wait precedes the count, so tick 1 comes a second after the start.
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
