/*
 * Times RunProvingDemo with a steady clock, prints two summary lines from its result and turns
 * Ok() into the exit code.
 */
#include "app/DemoRunner.h"

#include <fmt/format.h>

#include <chrono>
#include <ostream>

#include "content/proving/ProvingDemo.h"

namespace wh {

int DemoRunner::Run(Engine& engine, std::ostream& out, std::ostream& err) {
  const auto start = std::chrono::steady_clock::now();
  const ProvingDemoResult result = RunProvingDemo(engine, out);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out << fmt::format("demo: straight end {:.1f} km/h, stopped at z {:.1f}, {} impacts, lap {}\n",
                     result.straightEndKmh, result.stopZ, result.impacts,
                     result.lapComplete ? "complete" : "not complete");
  // 60 s simulated in 1.5 s of wall time prints 40; a zero wall time prints 0 rather than
  // dividing.
  out << fmt::format("demo: simulated {:.1f} s in {:.2f} s wall ({:.0f}\u00d7 real time)\n",
                     result.simulatedSeconds, wall,
                     wall > 0.0 ? result.simulatedSeconds / wall : 0.0);
  // Flushed first, so the summary precedes the failure when both streams share a terminal.
  out.flush();
  if (!result.Ok()) {
    err << "wheelhaven: --demo: " << result.failure << "\n";
    return 1;
  }
  return 0;
}

}  // namespace wh
