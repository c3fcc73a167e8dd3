// Building a bus's sources. They sit round the bus where the sound comes from (the engine at
// the rear, the wind at the front), positioned in the world and heard up to some 150 m away.
#include "content/vehicles/BusAudio.h"

#include "content/audio/ClipLibrary.h"
#include "content/audio/GameAudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "vehicle/V_Audio.h"

namespace wh {
namespace {

struct Sources {
  Transform* node;
  std::shared_ptr<AudioMixerGroup> group;

  AudioSource* Add(const char* name, const Vector3& at, AudioClipPtr clip, bool looping) {
    GameObject* go = GameObject::Create(name, node);
    go->transform->SetLocalPosition(at);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->loop = looping;
    source->playOnAwake = false;
    source->volume = 0.0f;
    source->spatialBlend = 1.0f;
    source->minDistance = 6.0f;
    source->maxDistance = 150.0f;
    source->rolloffMode = AudioRolloffMode::Linear;
    source->dopplerLevel = 0.3f;
    source->outputAudioMixerGroup = group;
    return source;
  }
};

void TuneForKind(V_Audio& audio, const BusAudioSettings& a) {
  if (a.kind == BusEngineKind::Electric) {
    // A motor has no turbo, and its reduction gear sings louder than a gearbox.
    audio.engineExtras.transmissionMinVolume = 0.05f;
    audio.engineExtras.transmissionMaxVolume = 0.35f;
    audio.engineExtras.transmissionMaxPitch = 1.6f;
  }
  audio.engineExtras.turboMinRpm = a.turboMinRpm;
  audio.engineExtras.turboMaxRpm = a.turboMaxRpm;
  audio.engineExtras.turboDumpMinRpm = a.turboDumpMinRpm;
  // Bus turbos whistle quietly under the engine.
  audio.engineExtras.turboMaxVolume = 0.35f;
  audio.engineExtras.turboDumpVolume = 0.35f;
}

}  // namespace

// The game's one mixer, so the sound manager's vehicle volume and mute reach every bus.
std::shared_ptr<AudioMixerGroup> BusAudioMixerGroup() {
  return SharedGameAudioMixer(Engine::Current())->FindGroup(kVehicleGroup);
}

V_Audio* AddBusAudio(GameObject& bus, const BusSettings& s) {
  const BusAudioSettings& a = s.audio;
  ClipLibrary& clips = ClipLibrary::Get();
  GameObject* node = GameObject::Create("Audio", bus.transform);
  Sources add{node->transform, BusAudioMixerGroup()};
  const float rear = -s.length * 0.4f;
  const float front = s.length * 0.5f;
  const float axle = s.axles.empty() ? 0.0f : s.axles.back().z;

  auto* audio = bus.AddComponent<V_Audio>();
  audio->engine = a.engine;
  audio->engine.audioSource =
      add.Add("Engine", {0.0f, 1.0f, rear}, VehicleClips::Get().EngineLoop(a.kind), true);
  TuneForKind(*audio, a);
  if (a.turbo) {
    audio->engineExtras.turboAudioSource =
        add.Add("Turbo", {0.3f, 1.2f, rear}, clips.Clip("turbo_loop"), true);
    audio->engineExtras.turboDumpClip = clips.Clip("turbo_dump");
  }
  audio->engineExtras.transmissionAudioSource =
      add.Add("Transmission", {0.0f, 0.6f, axle}, clips.Clip("transmission_whine"), true);
  audio->wheels.skidAudioSource =
      add.Add("Skid", {0.0f, 0.2f, 0.0f}, clips.Clip("skid_loop"), true);
  audio->wheels.offroadAudioSource =
      add.Add("Offroad", {0.0f, 0.3f, 0.0f}, clips.Clip("offroad_rumble"), true);
  audio->wheels.bumpAudioClip = clips.Clip("bump");
  audio->impacts.hardImpactAudioClip = clips.Clip("impact_hard");
  audio->impacts.softImpactAudioClip = clips.Clip("impact_soft");
  audio->drags.hardDragAudioSource =
      add.Add("HardDrag", {0.0f, 0.5f, 0.0f}, clips.Clip("drag_hard_loop"), true);
  audio->drags.softDragAudioSource =
      add.Add("SoftDrag", {0.0f, 0.5f, 0.0f}, clips.Clip("drag_soft_loop"), true);
  audio->drags.scratchAudioClip = clips.Clip("scratch");
  audio->wind.windAudioSource =
      add.Add("Wind", {0.0f, s.height, front}, clips.Clip("wind_loop"), true);

  AudioSource* oneShots = add.Add("OneShot", {0.0f, 1.0f, 0.0f}, nullptr, false);
  oneShots->volume = 1.0f;
  oneShots->dopplerLevel = 0.0f;
  audio->audioClipTemplate = oneShots;
  audio->_airBrakes = clips.Family("air_brake");
  AudioSource* reverse =
      add.Add("ReverseBeep", {0.0f, 1.5f, -s.length * 0.5f}, clips.Clip("reverse_beep"), true);
  reverse->volume = 0.6f;
  audio->_reverseSoundAS = reverse;
  audio->_gearShiftSound = clips.Clip("gear_click");
  audio->_obstacleBeepClip = clips.Clip("obstacle_beep");

  // The horn's node sits on the bus itself, where the level finds it by name.
  Sources horns{bus.transform, add.group};
  AudioSource* horn = horns.Add("HornAs", {0.0f, 1.2f, front}, nullptr, false);
  std::vector<AudioClipPtr> hornClips = clips.Family("horn");
  const size_t hornIndex = static_cast<size_t>(a.horn);
  if (!hornClips.empty()) horn->clip = hornClips[std::min(hornIndex, hornClips.size() - 1)];
  horn->volume = 1.0f;
  horn->minDistance = 10.0f;
  audio->HornAs = horn;
  return audio;
}

}  // namespace wh
