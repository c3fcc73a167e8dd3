// The engine recipes. Every partial is a whole number of cycles over the loop's one second, so
// the loop's seam is seamless without a cross-fade.
#include "content/audio/VehicleClips.h"

#include <cmath>

#include "content/audio/Synth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace wh {
namespace {

using Synth::Buffer;

constexpr double kLoopSeconds = 1.0;

// A diesel: firing pulses at `firingHz` (the harmonics of a narrow pulse, each with its own
// phase), a half-rate lope from uneven cylinders, and combustion noise that beats with the
// firing. `brightness` sets how far up the harmonics reach.
Buffer Diesel(Rng& rng, int firingHz, int harmonics, double brightness, double lope) {
  Buffer b = Synth::Silence(kLoopSeconds);
  for (int k = 1; k <= harmonics; ++k) {
    const double phase = rng.Range(0.0f, static_cast<float>(Synth::kTau));
    const double amp = std::exp(-static_cast<double>(k - 1) / brightness) / std::sqrt(k);
    const double f = static_cast<double>(firingHz) * k;
    for (size_t i = 0; i < b.size(); ++i) {
      const double t = static_cast<double>(i) / Synth::kSampleRate;
      b[i] += static_cast<float>(amp * std::sin(Synth::kTau * f * t + phase));
    }
  }
  Buffer noise = Synth::Silence(kLoopSeconds + 0.2);
  Synth::AddNoise(noise, rng, 0.0, kLoopSeconds + 0.2, 0.5f, 0.0, 0.0);
  Synth::LowPass(noise, firingHz * 6.0);
  Synth::MakeLoop(noise, 0.2);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / Synth::kSampleRate;
    const double firing = 0.5 + 0.5 * std::sin(Synth::kTau * firingHz * t);
    const double halfRate = 1.0 + lope * std::sin(Synth::kTau * (firingHz / 2) * t);
    b[i] = static_cast<float>((b[i] + noise[i] * firing * 1.5) * halfRate);
  }
  Synth::Normalize(b, 0.7f);
  return b;
}

// An electric motor: the inverter's whine (a tone and two partials a little out of tune with
// it, which beat slowly), the switching hiss, and hardly any rumble.
Buffer ElectricMotor(Rng& rng) {
  Buffer b = Synth::Silence(kLoopSeconds);
  Synth::AddTone(b, 0.0, kLoopSeconds, 620.0, 620.0, 0.5f, 0.0, 0.0);
  Synth::AddTone(b, 0.0, kLoopSeconds, 1243.0, 1243.0, 0.22f, 0.0, 0.0);
  Synth::AddTone(b, 0.0, kLoopSeconds, 1861.0, 1861.0, 0.1f, 0.0, 0.0);
  Synth::AddTone(b, 0.0, kLoopSeconds, 155.0, 155.0, 0.12f, 0.0, 0.0);
  Buffer hiss = Synth::Silence(kLoopSeconds + 0.2);
  Synth::AddNoise(hiss, rng, 0.0, kLoopSeconds + 0.2, 0.08f, 0.0, 0.0);
  Synth::HighPass(hiss, 4000.0);
  Synth::MakeLoop(hiss, 0.2);
  Synth::Mix(b, hiss, 0.0);
  Synth::Normalize(b, 0.6f);
  return b;
}

std::string NameOf(BusEngineKind kind) {
  return "engine_" + std::string(VehicleClips::kKindNames[static_cast<int>(kind)]);
}

AudioClipPtr Make(BusEngineKind kind) {
  const std::string name = NameOf(kind);
  Rng rng(Synth::SeedFor(name));
  Buffer samples;
  switch (kind) {
    case BusEngineKind::Diesel:
      samples = Diesel(rng, 100, 24, 6.0, 0.25);
      break;
    case BusEngineKind::DeepDiesel:
      samples = Diesel(rng, 76, 20, 4.0, 0.4);
      break;
    case BusEngineKind::Electric:
      samples = ElectricMotor(rng);
      break;
  }
  return AudioClip::Create(name, Synth::kSampleRate, std::move(samples));
}

}  // namespace

VehicleClips& VehicleClips::Get() {
  return Of(Engine::Current());
}

VehicleClips& VehicleClips::Of(Engine& engine) {
  if (auto* existing = engine.GetSystem<VehicleClips>()) return *existing;
  return engine.AddSystem(
      std::make_unique<VehicleClips>(!AudioSystem::Of(engine).Backend().Hears()));
}

AudioClipPtr VehicleClips::EngineLoop(BusEngineKind kind) {
  AudioClipPtr& clip = cache_[kind];
  if (!clip) {
    clip = silent_
               ? AudioClip::Silent(NameOf(kind), Synth::kSampleRate, Synth::Samples(kLoopSeconds))
               : Make(kind);
  }
  return clip;
}

}  // namespace wh
