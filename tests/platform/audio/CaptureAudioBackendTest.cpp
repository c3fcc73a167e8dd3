// The capture's own mix, read back from the WAV file it writes: levels, panning, pitch, pauses,
// loops, clipping, and the errors of a capture that cannot be made.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/CaptureAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "support/TempDir.h"

namespace wh {
namespace {

// Renders voices of constant value through a capture backend, then reads the written WAV and
// compares it with known levels. Since the samples of such a voice are all equal, gain, pan and
// clipping can be read from one frame without regard to phase. The usual order is to open the
// capture, start voices, render, flush, and only then read the file. The last test instead
// installs the capture in an engine and measures spans of the file through console commands.
AudioClipPtr Constant(float value, double seconds, int rate = 1000) {
  return AudioClip::Create("dc", rate,
                           std::vector<float>(static_cast<size_t>(seconds * rate), value));
}

class CaptureTest : public ::testing::Test {
 protected:
  std::unique_ptr<CaptureAudioBackend> Open() {
    return CaptureAudioBackend::Open(std::make_unique<NullAudioBackend>(), file);
  }
  // The frames of the written file as (left, right) at `seconds` into it.
  std::pair<int, int> At(double seconds) {
    std::optional<WavData> wav = ReadWav(file);
    EXPECT_TRUE(wav);
    const size_t frame = static_cast<size_t>(seconds * CaptureAudioBackend::kSampleRate);
    // Left and right samples alternate, so a frame occupies 2n and 2n + 1. The fallback lies
    // outside the 16-bit range and cannot match an expected sample. The null check is needed
    // because EXPECT_TRUE does not end the function.
    if (!wav || 2 * frame + 1 >= wav->samples.size()) return {-99999, -99999};
    return {wav->samples[2 * frame], wav->samples[2 * frame + 1]};
  }
  static void Render(CaptureAudioBackend& capture, double seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 0.2 s is 12 frames of 1/60 s, even if the
    // product comes out slightly low.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) capture.Render(1.0 / 60.0);
  }

  test::TempDir dir;
  std::filesystem::path file = dir.Path() / "mix.wav";
};

TEST_F(CaptureTest, VoicesAreMixedWithTheirGainPanAndPitch) {
  struct Case {
    const char* name;
    VoiceParams params;
    int left, right;  // at 0.1 s, in 16-bit steps
    double endsBy;    // silent from here on
  };
  auto params = [](float gain, float pitch, float x, float diffuse, bool loop = false) {
    VoiceParams p;
    p.gain = gain;
    p.pitch = pitch;
    // Either straight ahead or fully to the side, so the direction has length 1 for the values
    // used here.
    p.direction = {x, 0.0f, x == 0.0f ? 1.0f : 0.0f};
    p.diffuseness = diffuse;
    p.loop = loop;
    return p;
  };
  const int half = 16384;  // 0.5 of full scale, rounded
  // A hard right voice leaves the left channel silent without raising the right one, and full
  // diffuseness cancels the panning. At double speed the 0.5 s clip ends at 0.25 s. The looping
  // case has an end far beyond the capture, which marks it as one that never falls silent.
  const Case cases[] = {
      {"centred", params(1.0f, 1.0f, 0.0f, 1.0f), half, half, 0.55},
      {"quieter", params(0.5f, 1.0f, 0.0f, 1.0f), half / 2, half / 2, 0.55},
      {"hard right", params(1.0f, 1.0f, 1.0f, 0.0f), 0, half, 0.55},
      {"right but diffuse", params(1.0f, 1.0f, 1.0f, 1.0f), half, half, 0.55},
      {"double speed", params(1.0f, 2.0f, 0.0f, 1.0f), half, half, 0.3},
      {"looping", params(1.0f, 1.0f, 0.0f, 1.0f, true), half, half, 99.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto capture = Open();
    ASSERT_TRUE(capture);
    capture->StartVoice(Constant(0.5f, 0.5), c.params, 0.0);
    Render(*capture, 1.0);
    capture->Flush();
    const auto [l, r] = At(0.1);
    EXPECT_NEAR(l, c.left, 2);
    EXPECT_NEAR(r, c.right, 2);
    // The cap keeps the probe inside the rendered second. For the looping voice it lands at 0.95
    // s, where sound is still expected.
    const auto after = At(std::min(c.endsBy, 0.95));
    EXPECT_EQ(after.first == 0 && after.second == 0, c.endsBy < 1.0);
    EXPECT_NEAR(capture->CapturedSeconds(), 1.0, 1e-3);
  }
}

TEST_F(CaptureTest, PausedAndStoppedVoicesAreSilentAndLoudOnesClip) {
  auto capture = Open();
  ASSERT_TRUE(capture);
  VoiceParams p;
  // The clip is long enough to outlast every step below, so the gaps come from the calls alone.
  // Sound is heard from 0 to 0.2 s and from 0.4 to 0.6 s, the pause and the stop are silent, and
  // the loud pair fills 0.8 to 1.0 s. The reads at 0.1, 0.3 and so on hit the middle of each part.
  const auto voice = capture->StartVoice(Constant(0.5f, 2.0), p, 0.0);
  Render(*capture, 0.2);
  capture->PauseVoice(voice, true);
  Render(*capture, 0.2);
  capture->PauseVoice(voice, false);
  Render(*capture, 0.2);
  capture->StopVoice(voice);
  Render(*capture, 0.2);
  EXPECT_EQ(capture->ClippedSamples(), 0u);
  // Two loud voices together go over full scale and are held there.
  capture->StartVoice(Constant(0.8f, 1.0), p, 0.0);
  capture->StartVoice(Constant(0.8f, 1.0), p, 0.0);
  Render(*capture, 0.2);
  capture->Flush();
  EXPECT_GT(capture->ClippedSamples(), 0u);
  EXPECT_EQ(At(0.1).first, 16384);
  EXPECT_EQ(At(0.3).first, 0);
  EXPECT_EQ(At(0.5).first, 16384);
  EXPECT_EQ(At(0.7).first, 0);
  EXPECT_EQ(At(0.9).first, 32767);
  const std::optional<WavData> wav = ReadWav(file);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->sampleRate, CaptureAudioBackend::kSampleRate);
  EXPECT_EQ(wav->channels, 2);
  // The span is given in frames: 0.8 s to 1.0 s, where the loud pair plays. The next one covers
  // 0.7 s to 0.8 s, after the stop.
  const CaptureLevel loud = MeasureLevel(wav->samples, 2, 44100 * 8 / 10, 44100);
  EXPECT_TRUE(loud.clipped);
  const CaptureLevel quiet = MeasureLevel(wav->samples, 2, 44100 * 7 / 10, 44100 * 8 / 10);
  EXPECT_FALSE(quiet.clipped);
  EXPECT_LE(quiet.rmsDb, -100.0);
}

TEST_F(CaptureTest, ACaptureThatCannotBeMadeSaysWhy) {
  std::string error;
  // The folder was never created, so opening fails and the message names the path.
  EXPECT_FALSE(CaptureAudioBackend::Open(std::make_unique<NullAudioBackend>(),
                                         dir.Path() / "missing" / "mix.wav", &error));
  EXPECT_NE(error.find("missing/mix.wav"), std::string::npos) << error;

  Engine engine;
  // Asking for the audio system first brings it into being, after which a capture can no longer be
  // installed.
  AudioSystem::Of(engine);
  EXPECT_FALSE(InstallAudioCapture(engine, file, &error));
  EXPECT_NE(error.find("before the capture"), std::string::npos) << error;

  // The temporary stream closes at the end of the statement, so the text is on disk before ReadWav
  // opens the file.
  std::ofstream(dir.Path() / "noise.wav") << "not a sound";
  EXPECT_FALSE(ReadWav(dir.Path() / "noise.wav", &error));
  EXPECT_NE(error.find("noise.wav: not a WAV file"), std::string::npos) << error;
}

TEST_F(CaptureTest, TheConsoleChecksTheLevelOfASpanOfTheFile) {
  Engine engine;
  std::string error;
  ASSERT_TRUE(InstallAudioCapture(engine, file, &error)) << error;
  // A cast to a reference throws if the engine's backend is not the capture, so the test cannot go
  // on with the wrong one.
  auto& capture = dynamic_cast<CaptureAudioBackend&>(AudioSystem::Of(engine).Backend());
  // Builds a file with silence up to 0.5 s, a level of 0.1 up to 1.0 s, and silence again up to
  // 1.5 s.
  Render(capture, 0.5);
  capture.StartVoice(Constant(0.1f, 0.5), VoiceParams{}, 0.0);
  Render(capture, 1.0);
  Console& console = engine.GetConsole();
  EXPECT_TRUE(console.Execute("audio.expect-capture 0 0.5 -120 -100").ok);
  EXPECT_TRUE(console.Execute("audio.expect-capture 0.6 0.9 -21 -19").ok);  // 0.1 is -20 dB
  // The upper bound may be left out; -20 dB is below the required -10 dB.
  EXPECT_FALSE(console.Execute("audio.expect-capture 0.6 0.9 -10").ok);
  EXPECT_FALSE(console.Execute("audio.expect-capture 0 0.5 -60").ok);
  // The span ends at 3 s but only 1.5 s were captured, and the message says how much there is.
  const ConsoleResult late = console.Execute("audio.expect-capture 1 3 -60");
  EXPECT_FALSE(late.ok);
  EXPECT_NE(late.output.find("holds 1.50 s"), std::string::npos) << late.output;
  // A span that ends before it starts and a start that is not a number are both refused.
  EXPECT_FALSE(console.Execute("audio.expect-capture 2 1 -60").ok);
  EXPECT_FALSE(console.Execute("audio.expect-capture soon 1 -60").ok);
  // Loud enough, but clipped.
  for (int i = 0; i < 3; ++i) capture.StartVoice(Constant(0.5f, 0.5), VoiceParams{}, 0.0);
  Render(capture, 0.5);
  const ConsoleResult clipped = console.Execute("audio.expect-capture 1.6 1.9 -60");
  EXPECT_FALSE(clipped.ok);
  EXPECT_NE(clipped.output.find("clipped"), std::string::npos) << clipped.output;
}

}  // namespace
}  // namespace wh
