// espeak-ng keeps its state library-wide, so it is initialised once per process and driven
// synchronously from the main thread.
#include "content/audio/EspeakSynthesizer.h"

#include <espeak-ng/speak_lib.h>

#include <string>

namespace wh {

namespace {

int initResult = 0;  // 0: not tried; > 0: sample rate; < 0: failed

// Receives the audio of one espeak_Synth call in chunks, where user_data is the vector that Speak
// passed in. The library marks the end with a null wav, which adds nothing. Returning 0 lets
// synthesis go on; 1 would stop it.
int Collect(short* wav, int count, espeak_EVENT* events) {
  auto* out = events ? static_cast<std::vector<int16_t>*>(events->user_data) : nullptr;
  if (out && wav && count > 0) out->insert(out->end(), wav, wav + count);
  return 0;
}

}  // namespace

bool EspeakSynthesizer::Speak(std::string_view text, std::string_view voice,
                              std::vector<int16_t>& samples, int& sampleRate, std::string& error) {
  if (initResult == 0) {
    initResult =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    // A result of 0 would read as not tried, so every failure becomes -1 and later calls fail at
    // once without another attempt.
    if (initResult <= 0) initResult = -1;
    if (initResult > 0) espeak_SetSynthCallback(Collect);
  }
  if (initResult < 0) {
    error = "espeak-ng could not start (is espeak-ng-data installed?)";
    return false;
  }
  const std::string voiceName(voice);
  if (espeak_SetVoiceByName(voiceName.c_str()) != EE_OK) {
    error = "espeak-ng has no voice '" + voiceName + "'";
    return false;
  }
  espeak_SetParameter(espeakRATE, 165, 0);
  const std::string line(text);
  std::vector<int16_t> out;
  // The size counts the terminating zero byte, and &out comes back to Collect as user_data.
  const espeak_ERROR result = espeak_Synth(line.c_str(), line.size() + 1, 0, POS_CHARACTER, 0,
                                           espeakCHARS_UTF8, nullptr, &out);
  if (result != EE_OK) {
    error = "espeak-ng failed to speak '" + line + "'";
    return false;
  }
  espeak_Synchronize();
  if (out.empty()) {
    error = "espeak-ng produced no sound for '" + line + "'";
    return false;
  }
  // The caller's samples and rate are written only here, so a failed call leaves both as they
  // were.
  samples = std::move(out);
  sampleRate = initResult;
  return true;
}

}  // namespace wh
