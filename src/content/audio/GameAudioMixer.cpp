// Builds the game's mixer.
#include "content/audio/GameAudioMixer.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace wh {
namespace {

// Keeps the shared mixer with the engine, so each engine (and test) has its own.
struct GameAudioMixerHolder : EngineSystem {
  std::shared_ptr<AudioMixer> mixer = MakeGameAudioMixer();
};

}  // namespace

std::shared_ptr<AudioMixer> MakeGameAudioMixer() {
  auto mixer = std::make_shared<AudioMixer>("GameAudioMixer");
  mixer->ExposeVolume("MusicVolume", mixer->AddGroup(kMusicGroup));
  mixer->ExposeVolume("SoundVolume", mixer->AddGroup(kSoundGroup));
  mixer->ExposeVolume("VehicleSound", mixer->AddGroup(kVehicleGroup));
  return mixer;
}

std::shared_ptr<AudioMixer> SharedGameAudioMixer(Engine& engine) {
  if (auto* holder = engine.GetSystem<GameAudioMixerHolder>()) return holder->mixer;
  return engine.AddSystem(std::make_unique<GameAudioMixerHolder>()).mixer;
}

}  // namespace wh
