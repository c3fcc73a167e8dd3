// An automatic play of the selected level: the mode's bot is set up before the level's scene
// loads, and a headless run goes frame by frame until the level has ended and its panel shows,
// or until a limit of game time runs out. Free drive has no end: it is driven for a while.
#pragma once

#include <iosfwd>
#include <string>

namespace wh {

class AutoplayBot;
class Engine;

struct AutoplayResult {
  bool completed = false;
  // Why the run did not complete (failed level, time limit, no bot); empty on completion.
  std::string failure;
  double gameSeconds = 0.0;  // from the start of the run to the level's end
  int profit = 0;            // the level's profit as paid (0 unless completed)
  int roadCash = 0;          // cash picked up on the road during the level, paid on its own
  int impacts = 0;           // knocks counted by the level's collision links
};

class AutoplaySession {
 public:
  // A level that has not ended after this much game time has failed.
  static constexpr double kDefaultLimit = 900.0;
  // Game time allowed between the level's end and its panel showing.
  static constexpr double kPanelWait = 15.0;
  // Game time a free drive is driven for; it has completed if it has not failed by then.
  static constexpr double kDefaultFreeDrive = 300.0;

  // Adds the bot for the selected mode on an object kept across scene loads, writing its lines
  // to `transcript` (may be null). Null when no bot plays the mode; `why` says so.
  static AutoplayBot* Start(Engine& engine, std::ostream* transcript, std::string* why);
  // Runs frames until the level has ended (and its panel shows) or `limit` seconds of game time
  // have passed since the call; a free drive ends after `freeDrive` seconds.
  static AutoplayResult Run(Engine& engine, const AutoplayBot& bot, double limit = kDefaultLimit,
                            double freeDrive = kDefaultFreeDrive);

 private:
  static AutoplayResult Play(Engine& engine, const AutoplayBot& bot, double limit,
                             double freeDrive);
};

}  // namespace wh
