/*
 * Writes a bot's milestones to its optional transcript, flushing each line so that it shows during
 * the run.
 */
#include "content/autoplay/AutoplayBot.h"

#include <ostream>

namespace wh {

void AutoplayBot::Say(const std::string& line) const {
  if (!transcript) return;
  *transcript << line << '\n';
  transcript->flush();
}

}  // namespace wh
