// The cost of one bus's sounds: frames of a bus driving the street (bench/support/StreetRoute.h)
// at 60 frames a second, heard by a listener riding behind it, with the bus's vehicle audio on
// and off. The difference is the audio's work: its per-frame update and the audio system's
// placement of the bus's sources (the device's own mixing runs on OpenAL's thread and is not in
// a headless frame).
//
//   bench_vehicle_audio --frames=N [BUS]   drives N frames each way, prints the audio's share of
//                                          one core and the heap allocations in warm frames
//                                          with audio on; one in a frame that started no
//                                          one-shot sound (each makes and destroys an object) fails
//                                          the run
//   bench_vehicle_audio --render=FILE [BUS] mixes a scripted drive offline into a WAV file
//                                          (idle, full throttle, a stop, reversing, the horn)
//                                          and prints the mix's level and peak each second
//   bench_vehicle_audio                    Google Benchmark's timing of both frames
//
// For instruction counts: valgrind --tool=callgrind --toggle-collect='*AudioFrames*'
// build/bench/bench_vehicle_audio --frames=2000, then read the inclusive counts of
// wh::V_Audio::Update(), wh::V_Audio::FixedUpdate() and wh::AudioSystem::LateFrame().
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "content/vehicles/BusPrefabs.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "support/OfflineMixBackend.h"
#include "support/OurReferenceWorld.h"
#include "support/StreetRoute.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/V_Audio.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using bench_support::StreetRoute;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 300;

struct AudioBus {
  wh::Engine engine;
  wh::GameObject* bus = nullptr;
  wh::Torv_CarControllerV3* controller = nullptr;
  wh::V_Audio* audio = nullptr;
  wh::Transform* ears = nullptr;
  int frame = 0;

  explicit AudioBus(const char* name, std::unique_ptr<wh::AudioBackend> backend = nullptr,
                    int warmUpFrames = kWarmUpFrames) {
    wh::Log::SetConsoleEnabled(false);
    if (backend) engine.AddSystem(std::make_unique<wh::AudioSystem>(engine, std::move(backend)));
    bench_support::BuildRoadAndBuildings(StreetRoute::kBuildings, [](int i) {
      const StreetRoute::Point p = StreetRoute::BuildingPosition(i);
      return wh::Vector3(p.x, p.y, p.z);
    });
    bus = engine.Instantiate(wh::BusPrefab(name), {0.0f, 0.0f, StreetRoute::kStartZ},
                             wh::Quaternion::Identity());
    controller = bus->GetComponent<wh::Torv_CarControllerV3>();
    audio = bus->GetComponent<wh::V_Audio>();
    wh::GameObject* listener = wh::GameObject::Create("Ears");
    listener->AddComponent<wh::AudioListener>();
    ears = listener->transform;
    for (int i = 0; i < warmUpFrames; ++i) Frame();
  }
  // Off: the vehicle audio and every source of the bus stop working.
  void SetAudio(bool on) {
    audio->SetEnabled(on);
    std::vector<wh::AudioSource*> sources;
    bus->GetComponentsInChildren(sources, true);
    for (wh::AudioSource* s : sources) s->SetEnabled(on);
  }
  void Frame(bool followRoute = true) {
    const wh::Vector3 at = controller->cachedTransform()->Position();
    const wh::Vector3 heading = controller->cachedTransform()->Forward();
    if (followRoute) {
      const StreetRoute::Command c = StreetRoute::Drive(static_cast<float>(frame * kFrame), at.x,
                                                        heading.x, controller->speed());
      controller->throttleInput = c.throttle;
      controller->brakeInput = c.brake;
      controller->steerInput = c.steer;
    }
    // The chase camera's place, looking along the bus.
    ears->SetPositionAndRotation(at - heading * 9.0f + wh::Vector3(0.0f, 3.0f, 0.0f),
                                 controller->cachedTransform()->Rotation());
    engine.RunFrame(kFrame);
    ++frame;
  }
};

// One-shot sounds so far: the objects made for them under the bus's "Audio" node, and the air
// brakes played on its template.
size_t OneShotsOf(const AudioBus& b) {
  const wh::AudioSource* templ = b.audio->audioClipTemplate.Get();
  return static_cast<size_t>(templ->transform->Parent()->ChildCount() + templ->OneShotCount());
}

struct Allocations {
  long inFrames = 0;      // every heap allocation of the frames
  long withoutShots = 0;  // those of frames that started no one-shot sound
};

__attribute__((noinline)) double AudioFrames(AudioBus& b, int frames, Allocations* counted) {
  double took = 0.0;
  for (int i = 0; i < frames; ++i) {
    const long before = gAllocations.load(std::memory_order_relaxed);
    const size_t shots = OneShotsOf(b);
    const auto start = std::chrono::steady_clock::now();
    b.Frame();
    took += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long made = gAllocations.load(std::memory_order_relaxed) - before;
    if (!counted) continue;
    counted->inFrames += made;
    if (OneShotsOf(b) == shots) counted->withoutShots += made;
  }
  return took;
}

int RunFrames(int frames, const char* name) {
  // Blocks of each mode in turn, so drift on a shared machine hits both alike.
  AudioBus b(name);
  constexpr int kBlocks = 8;
  const int block = frames / kBlocks;
  double on = 0.0, off = 0.0;
  Allocations allocations;
  for (int i = 0; i < kBlocks; ++i) {
    b.SetAudio(true);
    b.Frame();  // the sources start again here
    on += AudioFrames(b, block, &allocations);
    b.SetAudio(false);
    b.Frame();
    off += AudioFrames(b, block, nullptr);
  }
  const double perFrame = (on - off) / (block * kBlocks);
  std::printf(
      "%s: %d frames each way, %.1f m/s at the end, gear %d; frame %.1f us with audio, %.1f us "
      "without: the audio's work %.2f us a frame, %.3f %% of one core at 60 frames a second; "
      "%ld heap allocations in the warm frames with audio, %ld of them in frames that started or "
      "ended no "
      "one-shot sound\n",
      name, block * kBlocks, b.controller->speed(), b.audio->simulatedGear(),
      on / (block * kBlocks) * 1e6, off / (block * kBlocks) * 1e6, perFrame * 1e6,
      perFrame / kFrame * 100.0, allocations.inFrames, allocations.withoutShots);
  return allocations.withoutShots == 0 ? 0 : 1;
}

// The scripted drive, second by second: what the pedals do and what the bus is told.
struct Cue {
  double from;
  float throttle, brake;
  const char* what;
};
constexpr Cue kScript[] = {
    {0.0, 0.0f, 0.0f, "idle"},          {2.0, 1.0f, 0.0f, "full throttle"},
    {12.0, 0.0f, 1.0f, "braking"},      {18.0, 0.0f, 0.0f, "standing"},
    {19.0, 0.0f, 0.0f, "reverse gear"}, {21.0, 0.0f, 0.0f, "drive gear, horn"},
};
constexpr double kScriptEnd = 23.0;

int Render(const std::string& path, const char* name) {
  auto owned = std::make_unique<bench_support::OfflineMixBackend>(kFrame);
  bench_support::OfflineMixBackend* mix = owned.get();
  AudioBus b(name, std::move(owned), 0);
  size_t cue = 0;
  for (int frame = 0; frame * kFrame < kScriptEnd; ++frame) {
    const double t = frame * kFrame;
    const bool next = cue + 1 < std::size(kScript) && t >= kScript[cue + 1].from;
    if (next) {
      ++cue;
      if (cue == 4) b.audio->BusReverseAudioHandler(true);
      if (cue == 5) {
        b.audio->BusReverseAudioHandler(false);
        if (b.audio->HornAs) b.audio->HornAs->Play();
      }
    }
    b.controller->throttleInput = kScript[cue].throttle;
    b.controller->brakeInput = kScript[cue].brake;
    b.controller->steerInput = 0.0f;
    b.Frame(false);
    if (frame % 60 == 59) {
      const std::vector<float>& samples = mix->Mix();
      const size_t from = samples.size() - bench_support::OfflineMixBackend::kRate;
      double sum = 0.0;
      float peak = 0.0f;
      for (size_t i = from; i < samples.size(); ++i) {
        sum += samples[i] * samples[i];
        peak = std::max(peak, std::fabs(samples[i]));
      }
      std::printf("%4.0f s  %-17s %5.1f m/s  gear %2d  %5.0f rpm  rms %.3f  peak %.3f\n",
                  t + kFrame, kScript[cue].what, b.controller->speed(), b.audio->simulatedGear(),
                  b.audio->simulatedEngineRpm(),
                  std::sqrt(sum / bench_support::OfflineMixBackend::kRate), peak);
    }
  }
  long clipped = 0, notFinite = 0;
  for (float s : mix->Mix()) {
    if (!std::isfinite(s))
      ++notFinite;
    else if (std::fabs(s) > 1.0f)
      ++clipped;
  }
  std::printf("%s: %zu samples, %ld beyond full scale, %ld not finite; written to %s\n", name,
              mix->Mix().size(), clipped, notFinite, path.c_str());
  if (!mix->WriteWav(path)) {
    std::fprintf(stderr, "cannot write '%s'\n", path.c_str());
    return 2;
  }
  return clipped == 0 && notFinite == 0 ? 0 : 1;
}

void BM_BusFrame(benchmark::State& state, const char* name) {
  AudioBus b(name);
  b.SetAudio(state.range(0) != 0);
  b.Frame();
  for (auto _ : state) b.Frame();
  state.counters["speed"] = b.controller->speed();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--render=", 9) == 0 && argv[i][9] != '\0')
      return Render(argv[i] + 9, i + 1 < argc ? argv[i + 1] : "CityBus");
    if (std::strncmp(argv[i], "--frames=", 9) == 0) {
      char* end = nullptr;
      const long frames = std::strtol(argv[i] + 9, &end, 10);
      // The street's drive lasts about two minutes.
      if (end == argv[i] + 9 || *end != '\0' || frames < 16 || frames > 6000) {
        std::fprintf(stderr, "--frames wants a whole number from 16 to 6000, got '%s'\n",
                     argv[i] + 9);
        return 2;
      }
      const char* bus = i + 1 < argc ? argv[i + 1] : "CityBus";
      return RunFrames(static_cast<int>(frames), bus);
    }
  }
  for (const char* bus : {"CityBus", "Coach", "MidiBus"}) {
    benchmark::RegisterBenchmark((std::string("BusFrame/") + bus).c_str(), BM_BusFrame, bus)
        ->ArgName("audio")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(1500)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
