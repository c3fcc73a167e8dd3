// `--replay`'s hands: feeds a recorded run's device input before each frame, and makes the
// bot's recorded calls on the controls from a behaviour that stands where the bot stood (made
// at the same moment, so it runs at the same place in each pass), in the same step and pass.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/ReplayFile.h"
#include "vehicle/ControlTape.h"

namespace wh {

class InputReplayer {
 public:
  // Checks every event before anything runs; on an event it cannot play, `error` names it.
  static bool Check(const ReplayFile& tape, std::string* error);
  explicit InputReplayer(const ReplayFile& tape);

  // Feeds the device input latched by frame `frame` (1 = the first) and the window's pauses.
  void FeedBeforeFrame(Engine& engine, int64_t frame);
  // Makes the calls recorded for this frame and phase.
  void PerformDue(int64_t frame, uint32_t phase);
  // Calls that found nothing to act on or whose moment never came: the run went another way.
  const std::vector<std::string>& Misses() const { return misses_; }
  // Calls not yet made.
  size_t ControlsLeft() const { return controls_.size() - nextControl_; }

 private:
  const std::vector<ReplayFile::Event>& events_;
  std::vector<const ReplayFile::Event*> devices_;
  std::vector<const ReplayFile::Event*> controls_;
  size_t nextDevice_ = 0;
  size_t nextControl_ = 0;
  std::vector<std::string> misses_;
};

// Stands in for the bot during a replay.
class ReplayHand : public Behaviour {
 public:
  InputReplayer* replayer = nullptr;

 protected:
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
};

}  // namespace wh
