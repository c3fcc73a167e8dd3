// Silent voices with ids, so the system's bookkeeping is the same as with a device.
#include "platform/audio/NullAudioBackend.h"

namespace wh {

AudioBackend::VoiceId NullAudioBackend::StartVoice(const AudioClipPtr&, const VoiceParams&,
                                                   double) {
  VoiceId id = next_++;
  if (next_ == kNoVoice) next_ = 1;
  live_.insert(id);
  return id;
}

}  // namespace wh
