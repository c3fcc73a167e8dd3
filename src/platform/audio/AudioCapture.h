// Recording a run's mixed sound to a WAV file (`--audio-capture FILE.wav`), and the console's
// check of what was recorded: "audio.expect-capture FROM TO MIN_DB [MAX_DB]" reads the file
// back and passes when the level (RMS, dB of full scale) between FROM and TO seconds lies
// within the bounds and no sample there reaches full scale.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wh {

class Engine;

// Gives `engine` an audio system whose backend (the usual one for the engine) is wrapped in a
// capture to `path`; must come before anything else makes the audio system. False, with the
// reason in `error`, when the file cannot be created or the audio system already exists.
bool InstallAudioCapture(Engine& engine, const std::filesystem::path& path, std::string* error);

struct CaptureLevel {
  double rmsDb = -120.0;
  double peakDb = -120.0;
  bool clipped = false;
};
// The level of `samples` (interleaved 16-bit, any channel count) between two frame indices.
CaptureLevel MeasureLevel(const std::vector<int16_t>& samples, int channels, size_t fromFrame,
                          size_t toFrame);

}  // namespace wh
