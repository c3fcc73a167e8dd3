// The capture's installation and its console check.
#include "platform/audio/AudioCapture.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/CaptureAudioBackend.h"
#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberParsing.h"

namespace wh {
namespace {

// Wraps the engine's sound backend in a recording one and judges the recording from a console
// command. InstallAudioCapture hands the wrapped backend to a new AudioSystem and, once that has
// worked, registers the command. The command runs ExpectCapture, which parses its bounds, flushes
// and rereads the file, turns seconds into frames and leaves the arithmetic to MeasureLevel.
constexpr const char* kExpectCapture = "audio.expect-capture";

// The floor joins up with the formula, since 20 * log10(1e-6) is -120, and it keeps silence from
// becoming minus infinity. Half of full scale gives about -6 dB.
double ToDb(double linear) {
  return linear > 1e-6 ? 20.0 * std::log10(linear) : -120.0;
}

ConsoleResult ExpectCapture(Engine& engine, const std::vector<std::string>& args) {
  const std::string usage = fmt::format("usage: {} FROM TO MIN_DB [MAX_DB]", kExpectCapture);
  if (args.size() < 3 || args.size() > 4) return {false, usage};
  std::optional<double> bounds[4];
  for (size_t i = 0; i < args.size(); ++i) {
    bounds[i] = ParseFiniteNumber(args[i]);
    if (!bounds[i]) return {false, fmt::format("{}: '{}' is not a number", usage, args[i])};
  }
  const double from = *bounds[0], to = *bounds[1];
  // Without MAX_DB the ceiling is full scale, 0 dB.
  const double maxDb = bounds[3] ? *bounds[3] : 0.0;
  if (from < 0.0 || to <= from) return {false, usage + " (0 <= FROM < TO)"};
  auto* capture = dynamic_cast<CaptureAudioBackend*>(&AudioSystem::Of(engine).Backend());
  if (!capture) return {false, "no audio capture (run with --audio-capture FILE.wav)"};
  // The check reads the file by its path, so sound still held by the backend has to be written out
  // first.
  capture->Flush();
  std::string error;
  const std::optional<WavData> wav = ReadWav(capture->Path(), &error);
  if (!wav) return {false, error};
  // A frame is one sample per channel: 96000 interleaved stereo samples are 48000 frames.
  const size_t frames = wav->samples.size() / static_cast<size_t>(wav->channels);
  const auto first = static_cast<size_t>(from * wav->sampleRate);
  auto last = static_cast<size_t>(to * wav->sampleRate);
  // The frame clock and the sample clock may part by a sample or two at the very end.
  if (last > frames && last - frames <= static_cast<size_t>(wav->sampleRate / 100)) last = frames;
  // An overshoot of up to a hundredth of a second has been pulled back to the end by now. At 48000
  // Hz, 480 frames too many are accepted and 481 end up here.
  if (last > frames) {
    return {false, fmt::format("the capture holds {:.2f} s, not up to {:.2f} s",
                               static_cast<double>(frames) / wav->sampleRate, to)};
  }
  const CaptureLevel level = MeasureLevel(wav->samples, wav->channels, first, last);
  // Both bounds are inclusive, and a clipped sample fails the check whatever the level is.
  const bool ok = !level.clipped && level.rmsDb >= *bounds[2] && level.rmsDb <= maxDb;
  return {ok, fmt::format("capture {:.2f}-{:.2f} s: level {:.1f} dB, peak {:.1f} dB{}", from, to,
                          level.rmsDb, level.peakDb, level.clipped ? ", clipped" : "")};
}

}  // namespace

bool InstallAudioCapture(Engine& engine, const std::filesystem::path& path, std::string* error) {
  // The backend is passed in at construction, so an existing system cannot be given the capture
  // afterwards.
  if (engine.GetSystem<AudioSystem>()) {
    if (error) *error = "the audio system was made before the capture";
    return false;
  }
  auto capture =
      CaptureAudioBackend::Open(AudioSystem::CreateBackend(engine.Options().headless), path, error);
  if (!capture) return false;
  engine.AddSystem(std::make_unique<AudioSystem>(engine, std::move(capture)));
  // The handler holds `engine` by reference, so it must not be run after the engine is gone.
  engine.GetConsole().Register(
      kExpectCapture, "FROM TO MIN_DB [MAX_DB]: the captured sound's level in a span",
      [&engine](const std::vector<std::string>& args) { return ExpectCapture(engine, args); });
  return true;
}

CaptureLevel MeasureLevel(const std::vector<int16_t>& samples, int channels, size_t fromFrame,
                          size_t toFrame) {
  CaptureLevel level;
  const size_t begin = fromFrame * static_cast<size_t>(channels);
  // Only the upper end is cut to the data. A start beyond it makes the span empty, and the result
  // stays at the default -120 dB.
  const size_t end = std::min(toFrame * static_cast<size_t>(channels), samples.size());
  if (end <= begin) return level;
  double sum = 0.0;
  int peak = 0;
  for (size_t i = begin; i < end; ++i) {
    // Widened to int first, so that the absolute value of -32768 can be represented. All channels
    // go into one sum and one peak.
    const int s = samples[i];
    sum += static_cast<double>(s) * s;
    peak = std::max(peak, std::abs(s));
  }
  level.rmsDb = ToDb(std::sqrt(sum / static_cast<double>(end - begin)) / 32767.0);
  level.peakDb = ToDb(peak / 32767.0);
  // Either sign counts: -32767 and -32768 are clipped as well as 32767.
  level.clipped = peak >= 32767;
  return level;
}

}  // namespace wh
