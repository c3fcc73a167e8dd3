// Mixer group volume and the gain it passes on.
#include "platform/audio/AudioMixerGroup.h"

#include <cmath>

#include "platform/audio/Decibels.h"
#include "platform/core/Log.h"

namespace wh {

// Holds one bus's volume and multiplies it with those of the buses above. The parent is fixed here
// and kept alive by its child, so the chain that Gain walks cannot form a loop.
AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent,
                                 const AudioMixer* mixer)
    : name_(std::move(name)), parent_(std::move(parent)), mixer_(mixer) {}

void AudioMixerGroup::SetVolumeDecibels(float decibels) {
  if (std::isnan(decibels)) {
    Log::Warning("Audio mixer group '{}': volume is not a number; kept {} dB", name_, volumeDb_);
    return;
  }
  volumeDb_ = std::fmin(std::fmax(decibels, Decibels::kSilence), Decibels::kMaximum);
}

float AudioMixerGroup::Gain() const {
  float gain = 1.0f;
  // Factors multiply, so decibels add: -6 dB under a parent at -6 dB comes to -12 dB.
  for (const AudioMixerGroup* g = this; g; g = g->parent_.get())
    gain *= Decibels::ToLinear(g->volumeDb_);
  return gain;
}

}  // namespace wh
