// What the clip library needs from a text-to-speech engine: mono 16-bit samples for a line
// spoken in a given voice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

class SpeechSynthesizer {
 public:
  virtual ~SpeechSynthesizer() = default;
  // Fills `samples` and `sampleRate`; on failure returns false with the reason in `error`.
  virtual bool Speak(std::string_view text, std::string_view voice, std::vector<int16_t>& samples,
                     int& sampleRate, std::string& error) = 0;
};

}  // namespace wh
