// Speech through espeak-ng, synthesised in memory (no sound device involved).
#pragma once

#include "content/audio/SpeechSynthesizer.h"

namespace wh {

class EspeakSynthesizer : public SpeechSynthesizer {
 public:
  // `voice` is an espeak-ng voice name with an optional variant, e.g. "en+m3" or "en+f2".
  bool Speak(std::string_view text, std::string_view voice, std::vector<int16_t>& samples,
             int& sampleRate, std::string& error) override;
};

}  // namespace wh
