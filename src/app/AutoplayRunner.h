// `--autoplay`: the selected level played by its mode's bot. Headless, the run goes as fast as
// frames can be computed, prints the bot's lines and a closing line with the result, the profit
// and the real-time factor; in a window the bot plays while the game is shown. `--autoplay-all`
// plays the bots' tour of every level (AutoplayTour). `--bus N` lends either the garage's bus N.
#pragma once

#include <iosfwd>

namespace wh {

class Engine;
struct CommandLine;

class AutoplayRunner {
 public:
  // Headless: returns 0 when the level completed, 1 (with the reason on `err`) when it failed,
  // ran out of time or no bot plays the mode, 2 for a bus the garage does not have.
  static int RunHeadless(Engine& engine, const CommandLine& cli, std::ostream& out,
                         std::ostream& err);
  // In a window: the bot is set up and the level loads; the window runs as usual.
  static int RunInWindow(Engine& engine, const CommandLine& cli);
  // Headless: the tour; 0 when every level with a goal completed, 1 naming those that did not.
  static int RunTour(Engine& engine, const CommandLine& cli, std::ostream& out, std::ostream& err);
};

}  // namespace wh
