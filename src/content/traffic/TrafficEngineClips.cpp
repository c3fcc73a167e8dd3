// The recipes: firing harmonics (every partial a whole number of cycles in the one-second loop,
// so the seam is seamless) and combustion noise that pulses with the firing.
#include "content/traffic/TrafficEngineClips.h"

#include <cmath>

#include "content/audio/Synth.h"
#include "platform/core/Engine.h"

namespace wh {
namespace {

using Synth::Buffer;

struct Recipe {
  const char* name;
  int firingHz;
  int harmonics;
  double brightness;  // how far up the harmonics reach
  double noise;       // share of combustion noise
  double roughness;   // how sharply the noise pulses with each firing
};

constexpr Recipe kRecipes[] = {
    {"traffic_petrol", 130, 14, 3.0, 0.6, 1.0},
    {"traffic_bike", 90, 30, 9.0, 1.0, 3.0},
};

Buffer Make(const Recipe& r, Rng& rng) {
  Buffer b = Synth::Silence(1.0);
  for (int k = 1; k <= r.harmonics; ++k) {
    const double phase = rng.Range(0.0f, static_cast<float>(Synth::kTau));
    const double amp = std::exp(-static_cast<double>(k - 1) / r.brightness) / std::sqrt(k);
    const double f = static_cast<double>(r.firingHz) * k;
    for (size_t i = 0; i < b.size(); ++i) {
      const double t = static_cast<double>(i) / Synth::kSampleRate;
      b[i] += static_cast<float>(amp * std::sin(Synth::kTau * f * t + phase));
    }
  }
  Buffer noise = Synth::Silence(1.2);
  Synth::AddNoise(noise, rng, 0.0, 1.2, 0.5f, 0.0, 0.0);
  Synth::LowPass(noise, r.firingHz * 8.0);
  Synth::MakeLoop(noise, 0.2);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / Synth::kSampleRate;
    const double pulse = std::pow(0.5 + 0.5 * std::sin(Synth::kTau * r.firingHz * t), r.roughness);
    b[i] = static_cast<float>(b[i] + noise[i] * pulse * r.noise * 2.0);
  }
  Synth::Normalize(b, 0.7f);
  return b;
}

}  // namespace

TrafficEngineClips& TrafficEngineClips::Of(Engine& engine) {
  if (auto* existing = engine.GetSystem<TrafficEngineClips>()) return *existing;
  return engine.AddSystem(std::make_unique<TrafficEngineClips>());
}

AudioClipPtr TrafficEngineClips::Loop(TrafficEngineKind kind) {
  AudioClipPtr& clip = cache_[kind];
  if (!clip) {
    const Recipe& r = kRecipes[static_cast<int>(kind)];
    Rng rng(Synth::SeedFor(r.name));
    clip = AudioClip::Create(r.name, Synth::kSampleRate, Make(r, rng));
  }
  return clip;
}

}  // namespace wh
