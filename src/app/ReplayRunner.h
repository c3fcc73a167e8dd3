// `--replay FILE`: plays a recorded run again headless, frame for frame, with the recording's
// level, seed, ads and consent, and its data directory as it began (the store and the files
// beside it, copied into a scratch directory that goes when the replay ends: the player's own
// is never opened), then prints the bus's pose and every store value. With `--expect-final` the
// run must end as the recording did: the same store and the bus within a millimetre.
#pragma once

#include <iosfwd>

namespace wh {

struct CommandLine;

class ReplayRunner {
 public:
  // A file that cannot be played (missing, damaged, of another version, naming an unknown
  // level or input).
  static constexpr int kExitBadFile = 2;
  // The replay ended otherwise than the recording (only with --expect-final).
  static constexpr int kExitDiffers = 1;
  static constexpr float kPoseTolerance = 0.001f;  // metres
  static constexpr float kTurnTolerance = 0.01f;   // degrees

  static int Run(const CommandLine& cli, std::ostream& out, std::ostream& err);
};

}  // namespace wh
