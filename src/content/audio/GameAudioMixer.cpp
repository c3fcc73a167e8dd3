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
  // A bus sounds many layers at once (engine, turbo, gearbox, tyres, wind, its one-shots) close
  // to the listener; their group sits under a fixed level below its fader, so a bus at full cry
  // leaves the voices and the music room and the mix stays below full scale.
  auto level = mixer->AddGroup(kVehicleLevelGroup);
  level->SetVolumeDecibels(kVehicleHeadroomDb);
  mixer->ExposeVolume("VehicleSound", mixer->AddGroup(kVehicleGroup, level));
  return mixer;
}

std::shared_ptr<AudioMixer> SharedGameAudioMixer(Engine& engine) {
  if (auto* holder = engine.GetSystem<GameAudioMixerHolder>()) return holder->mixer;
  return engine.AddSystem(std::make_unique<GameAudioMixerHolder>()).mixer;
}

}  // namespace wh
