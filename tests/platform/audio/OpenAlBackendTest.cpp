// OpenAL Soft for real: a short mix through its wave-file writer must land in the file with
// sound in it, and a machine without a usable device falls back to silence with one warning.
// Each case runs in a child process, because OpenAL Soft reads its configuration only once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "support/TempDir.h"

namespace wh {
namespace {

constexpr int kSkip = 77;

// Runs `body` in a child process and returns its exit code (-1 if it died).
int InChild(const std::function<int()>& body) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

// RMS of all samples of a 16-bit or float PCM wave file; NaN when the file is not one.
double WaveRms(const std::string& bytes, size_t* sampleCount) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return NAN;
  int format = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    size_t size = U32(bytes, at + 4);
    const size_t body = at + 8;
    if (id == "fmt ") {
      format = U16(bytes, body);
      bits = U16(bytes, body + 14);
      if (format == 0xFFFE) format = U16(bytes, body + 24);  // extensible: the sub-format's tag
    } else if (id == "data") {
      size = std::min(size, bytes.size() - body);
      const size_t width = bits / 8;
      if (width == 0 || (format != 1 && format != 3)) return NAN;
      double sum = 0.0;
      size_t n = size / width;
      for (size_t i = 0; i < n; ++i) {
        double v = 0.0;
        if (format == 1 && bits == 16) {
          v = static_cast<int16_t>(U16(bytes, body + i * 2)) / 32768.0;
        } else if (format == 3 && bits == 32) {
          uint32_t raw = U32(bytes, body + i * 4);
          float f;
          std::memcpy(&f, &raw, 4);
          v = f;
        } else {
          return NAN;
        }
        sum += v * v;
      }
      *sampleCount = n;
      return n ? std::sqrt(sum / n) : 0.0;
    }
    at = body + size + (size & 1);
  }
  return NAN;
}

TEST(OpenAlBackendTest, AShortMixLandsInTheWaveFileWriter) {
  test::TempDir dir;
  const auto wav = dir / "mix.wav";
  const auto conf = dir / "alsoft.conf";
  test::WriteFile(conf, "[general]\ndrivers = wave\n[wave]\nfile = " + wav.string() + "\n");

  const int code = InChild([&] {
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    EngineOptions options;
    options.headless = false;
    Engine engine(options);
    if (AudioSystem::Of(engine).Backend().Name() != "openal") return kSkip;
    GameObject::Create("ears")->AddComponent<AudioListener>();
    std::vector<float> samples(44100 / 4);
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / 44100.0f);
    auto* source = GameObject::Create("engine")->AddComponent<AudioSource>();
    source->clip = AudioClip::Create("sine", 44100, std::move(samples));
    source->loop = true;
    source->Play();
    // The wave writer mixes in real time, so the frames take real time too.
    for (int i = 0; i < 30; ++i) {
      engine.RunFrame(0.01);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return source->IsPlaying() ? 0 : 3;
  });
  if (code == kSkip) GTEST_SKIP() << "OpenAL Soft could not open its wave-file writer";
  ASSERT_EQ(code, 0);
  size_t n = 0;
  const double rms = WaveRms(test::ReadFile(wav), &n);
  ASSERT_FALSE(std::isnan(rms)) << "not a PCM wave file: " << wav;
  EXPECT_GT(n, 4410u) << "less than a tenth of a second was written";
  // A 0.5 sine has an RMS of 0.35; panning and the mixer's headroom leave less, but not 0.
  EXPECT_GT(rms, 0.02);
  RecordProperty("rms", std::to_string(rms));
}

TEST(OpenAlBackendTest, WithoutAUsableDeviceOneWarningAndSilentPlayback) {
  const int code = InChild([] {
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    setenv("ALSOFT_CONF", "/dev/null", 1);
    Log::SetConsoleEnabled(false);
    LogCapture log;
    EngineOptions options;
    options.headless = false;
    Engine engine(options);
    AudioSystem& audio = AudioSystem::Of(engine);
    if (audio.Backend().Name() != "null") return 2;
    if (log.Count("no usable sound device") != 1) return 3;
    auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
    source->clip = AudioClip::Create("c", 100, std::vector<float>(10, 0.1f));
    source->Play();
    // A 0.1 s clip at 1/60 s a frame: still playing after 3 frames, over after 7.
    engine.RunFrames(3);
    if (!source->IsPlaying()) return 4;
    engine.RunFrames(4);
    if (source->IsPlaying()) return 5;
    return 0;
  });
  EXPECT_EQ(code, 0) << "2: not the null backend, 3: not exactly one warning, 4/5: wrong timing";
}

}  // namespace
}  // namespace wh
