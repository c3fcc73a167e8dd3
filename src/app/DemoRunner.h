// `--demo`: the headless demo drive on the proving ground, timed from outside the simulation.
#pragma once

#include <iosfwd>

namespace wh {

class Engine;

class DemoRunner {
 public:
  // Drives the demo, prints its transcript and the closing line with the real-time factor,
  // and returns the exit code: 0 when the drive went as planned, 1 with the reason otherwise.
  static int Run(Engine& engine, std::ostream& out, std::ostream& err);
};

}  // namespace wh
