// Runs the engine in a desktop window until it quits (or, with --screenshot, until the
// screenshot is saved).
#pragma once

namespace wh {

class Engine;
struct CommandLine;

class WindowRunner {
 public:
  // Returns the process exit code: 0, or 1 when the window cannot be opened or the
  // screenshot cannot be written (with a message on standard error).
  static int Run(Engine& engine, const CommandLine& cli);
};

}  // namespace wh
