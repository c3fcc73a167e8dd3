// A bot that plays a level through the level's own inputs, for tests, demos and benchmarks.
// Each mode that can be played automatically has its bot (AutoplayBots picks it); the bot says
// what it has done as lines on its transcript and where it is when asked.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/core/Behaviour.h"

namespace wh {

class AutoplayBot : public Behaviour {
 public:
  // Where the bot writes one line per milestone (a stop served, a spot reached); null: silent.
  std::ostream* transcript = nullptr;

  // Where the bot is in its level, for a message when the run ends early ("driving to ...").
  virtual std::string Progress() const = 0;

 protected:
  void Say(const std::string& line) const;
};

}  // namespace wh
