// A mixer asset: a tree of groups under "Master" and named parameters exposed to game code,
// each bound to one group's volume in decibels.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"

namespace wh {

class AudioMixer {
 public:
  explicit AudioMixer(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& Name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& Master() const { return groups_.front(); }

  // A new group under `parent` (Master when null). A name already used is refused with a
  // warning and the existing group returned.
  std::shared_ptr<AudioMixerGroup> AddGroup(
      std::string name, const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
  const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return groups_; }

  // Binds `parameter` to the group's volume. Rebinding a name moves it to the new group.
  void ExposeVolume(std::string parameter, const std::shared_ptr<AudioMixerGroup>& group);
  // Sets an exposed parameter in decibels (clamped to [-80, +20]). An unknown name or NaN is
  // refused with a warning naming it; returns whether the value was taken.
  bool SetFloat(std::string_view parameter, float decibels);
  // Reads an exposed parameter back; false (and `decibels` untouched) for an unknown name.
  bool GetFloat(std::string_view parameter, float& decibels) const;
  std::vector<std::string> ExposedParameters() const;

 private:
  std::string name_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> exposed_;
};

}  // namespace wh
