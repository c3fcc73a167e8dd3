// One bus of a mixer: a volume in decibels, under an optional parent group. A source routed
// to a group is scaled by the gains of the group and all of its ancestors.
#pragma once

#include <memory>
#include <string>

namespace wh {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent,
                  const AudioMixer* mixer);

  const std::string& Name() const { return name_; }
  const AudioMixerGroup* Parent() const { return parent_.get(); }
  const AudioMixer* Mixer() const { return mixer_; }

  // Clamped to [-80, +20] dB; NaN is refused with a warning and the old value kept.
  void SetVolumeDecibels(float decibels);
  float VolumeDecibels() const { return volumeDb_; }
  // Product of this group's and its ancestors' linear gains; 0 when any is at -80 dB.
  float Gain() const;

 private:
  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;
  const AudioMixer* mixer_;
  float volumeDb_ = 0.0f;
};

}  // namespace wh
