// What the game's sound costs: mixing one second of a level's sound (music, the bus's layers
// and 30 traffic engines) as the capture mixes it, whose time per second of sound is the share
// of one core (the "core_share" counter); composing a music track; speaking one line; building
// the sound manager with its clips.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "content/audio/ClipLibrary.h"
#include "content/audio/EspeakSynthesizer.h"
#include "content/audio/MusicComposer.h"
#include "content/audio/SoundManagerPrefab.h"
#include "platform/audio/CaptureAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

using namespace wh;

void BM_MixOneSecondOfALevel(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  ClipLibrary& clips = ClipLibrary::Of(engine);
  const auto path = std::filesystem::temp_directory_path() /
                    ("soundmgr-bench-" + std::to_string(getpid()) + ".wav");
  auto capture = CaptureAudioBackend::Open(std::make_unique<NullAudioBackend>(), path);
  VoiceParams loop;
  loop.loop = true;
  loop.gain = 0.3f;
  capture->StartVoice(clips.Clip("music_gameplay_0"), loop, 0.0);
  // The bus: engine, turbo, whine, tyres, wind.
  for (const char* layer :
       {"engine_loop", "turbo_loop", "transmission_whine", "skid_loop", "wind_loop"}) {
    capture->StartVoice(clips.Clip(layer), loop, 0.0);
  }
  // Traffic: engines at their own pitch, panned about the listener.
  const int cars = static_cast<int>(state.range(0));
  for (int i = 0; i < cars; ++i) {
    VoiceParams car = loop;
    car.pitch = 0.4f + 0.03f * i;
    car.diffuseness = 0.0f;
    car.direction = Vector3{(i % 5) / 2.0f - 1.0f, 0.0f, 0.5f}.Normalized();
    capture->StartVoice(clips.Clip("engine_loop"), car, 0.1 * i);
  }
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) capture->Render(1.0 / 60.0);
  }
  // Seconds of work per second of sound.
  state.counters["core_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  capture.reset();
  std::filesystem::remove(path);
}
BENCHMARK(BM_MixOneSecondOfALevel)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_ComposeTrack(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(MusicComposer::Compose(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ComposeTrack)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SpeakStopName(benchmark::State& state) {
  EspeakSynthesizer espeak;
  std::vector<int16_t> samples;
  int rate = 0;
  std::string error;
  for (auto _ : state) espeak.Speak("Crossways Green", "en+f3", samples, rate, error);
}
BENCHMARK(BM_SpeakStopName)->Unit(benchmark::kMillisecond);

// What the sound manager adds to the start of the game: its clips synthesised and spoken on the
// spot (the music is composed on a worker thread, not counted here).
void BM_BuildSoundManager(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  for (auto _ : state) {
    EngineOptions options;
    options.headless = false;  // the window run's library, which does not wait for the music
    auto engine = std::make_unique<Engine>(options);
    BuildSoundManager();
    state.PauseTiming();
    engine.reset();  // waits for the music's worker
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildSoundManager)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
