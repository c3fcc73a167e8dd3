// Mixer groups and exposed decibel parameters.
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/core/Log.h"

namespace wh {

// Keeps a tree of groups and a table of parameter names, each leading to the group whose volume it
// sets. Master is created first and stays at the front of the list, where Master() looks for it.
// Every group stores this mixer's address, which is how AddGroup and ExposeVolume recognise a
// group from elsewhere.
AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr, this));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(
    std::string name, const std::shared_ptr<AudioMixerGroup>& parent) {
  // The existing group keeps its own parent; the one asked for here is ignored. This also covers
  // the name "Master".
  if (auto existing = FindGroup(name)) {
    Log::Warning("Audio mixer '{}': a group named '{}' already exists", name_, name);
    return existing;
  }
  std::shared_ptr<AudioMixerGroup> under = parent ? parent : Master();
  if (under->Mixer() != this) {
    Log::Warning(
        "Audio mixer '{}': parent group '{}' of '{}' belongs to another mixer; using Master", name_,
        under->Name(), name);
    under = Master();
  }
  groups_.push_back(std::make_shared<AudioMixerGroup>(std::move(name), under, this));
  return groups_.back();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  for (auto& g : groups_) {
    if (g->Name() == name) return g;
  }
  return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter,
                              const std::shared_ptr<AudioMixerGroup>& group) {
  if (!group || group->Mixer() != this) {
    Log::Warning("Audio mixer '{}': cannot expose '{}' on a group of another mixer", name_,
                 parameter);
    return;
  }
  // Several parameters may be bound to one group; they then share its volume, and the last value
  // set wins.
  exposed_[std::move(parameter)] = group;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) {
    Log::Warning("Audio mixer '{}': no exposed parameter named '{}'", name_, parameter);
    return false;
  }
  // Caught here as well as in the group, so that the caller gets false and the warning can name
  // the parameter. Infinities pass and are clamped by the group.
  if (std::isnan(decibels)) {
    Log::Warning("Audio mixer '{}': value for '{}' is not a number; kept {} dB", name_, parameter,
                 it->second->VolumeDecibels());
    return false;
  }
  // A clamped value still counts as taken: setting 40 stores 20, and GetFloat then reads 20.
  it->second->SetVolumeDecibels(decibels);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  decibels = it->second->VolumeDecibels();
  return true;
}

// Names come out sorted, as the map keeps them in order.
std::vector<std::string> AudioMixer::ExposedParameters() const {
  std::vector<std::string> names;
  for (auto& [name, group] : exposed_) names.push_back(name);
  return names;
}

}  // namespace wh
