/*
 * Assembles the sound manager's object tree in code. The sources are made first and routed to a
 * mixer group, then the manager component is added and its public fields are filled with clips,
 * tracks and a passenger-count callback. Clips, music and mixer are obtained through the current
 * engine, so that engine must exist before the call. The last steps connect the passenger sounds
 * and the console commands.
 */
#include "content/audio/SoundManagerPrefab.h"

#include "audio/SoundManager.h"
#include "content/audio/ClipLibrary.h"
#include "content/audio/GameAudioMixer.h"
#include "content/audio/MusicComposer.h"
#include "content/audio/MusicLibrary.h"
#include "content/audio/PassengerSoundsLink.h"
#include "content/audio/SoundConsoleCommands.h"
#include "platform/core/Engine.h"
#include "transport/BusTerminalManager.h"

namespace wh {
namespace {

// Sources made here stay quiet until told to play; a caller that wants otherwise changes the flag
// afterwards, as the rain does.
AudioSource* Source(GameObject* object, const std::shared_ptr<AudioMixerGroup>& group) {
  auto* source = object->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->outputAudioMixerGroup = group;
  return source;
}

// Clip fills a field with one sound by its exact name, while Family fills a field that holds
// several variants under a common name.
void SetClips(SoundManager& m, ClipLibrary& clips) {
  m._busDoorOpen = clips.Clip("door_open");
  m._busDoorClose = clips.Clip("door_close");
  m._nextStop = clips.Clip("voice_next_stop");
  m._nextStopBell = clips.Clip("next_stop_bell");
  m._uiClickSound = clips.Clip("ui_click");
  m._panelAppear = clips.Clip("panel_appear");
  m._coinCollect = clips.Clip("coin_collect");
  m._cashCollect = clips.Clip("cash_collect");
  m._starCollect = clips.Clip("star_collect");
  m._collided = clips.Clip("collided");
  m._successPanel = clips.Clip("success_panel");
  m._infoPanel = clips.Clip("info_panel");
  m.ObstacleIsNearBeep = clips.Clip("obstacle_beep");
  m._youJustRanOver = clips.Family("voice_ran_over");
  m._otherAngryVoices = clips.Family("voice_angry");
  m._byeVoicesMale = clips.Family("voice_bye_male");
  m._byeVoicesFemale = clips.Family("voice_bye_female");
  m._complementsMale = clips.Family("voice_complement_male");
  m._complementsFemale = clips.Family("voice_complement_female");
  m._complainsMale = clips.Family("voice_complain_male");
  m._complainsFemale = clips.Family("voice_complain_female");
  m._busHorns = clips.Family("horn");
  m._preLevelComp = clips.Family("pre_level_complete");
  m._brake = clips.Family("air_brake");
}

}  // namespace

GameObject* BuildSoundManager() {
  Engine& engine = Engine::Current();
  ClipLibrary& clips = ClipLibrary::Of(engine);
  MusicLibrary& music = MusicLibrary::Of(engine);
  auto mixer = SharedGameAudioMixer(engine);

  GameObject* root = GameObject::Create("SoundManager");
  // Below full scale, so a voice over a one-shot over the music does not clip.
  Source(root, mixer->FindGroup(kSoundGroup))->volume = 0.6f;
  auto* listener = root->AddComponent<AudioListener>();
  Source(GameObject::Create("Music", root->transform), mixer->FindGroup(kMusicGroup));
  GameObject* rainObject = GameObject::Create("Rain", root->transform);
  AudioSource* rain = Source(rainObject, mixer->FindGroup(kSoundGroup));
  rain->clip = clips.Clip("rain_loop");
  rain->loop = true;
  // Overrides the helper's false, so the loop is meant to start with its object, which is switched
  // off below until rain is wanted.
  rain->playOnAwake = true;
  rain->volume = 0.6f;
  rainObject->SetActive(false);

  auto* manager = root->AddComponent<SoundManager>();
  manager->_gameAudioMixer = mixer;
  manager->_audioListener = listener;
  SetClips(*manager, clips);
  manager->_mainMenuMusic = music.Track(0);
  // Track 0 belongs to the menu, so gameplay indices are shifted by one: with four tracks the list
  // holds 1, 2 and 3, and its index 0 is track 1.
  for (int i = 1; i < MusicComposer::TrackCount(); ++i) manager->_gpMusic.push_back(music.Track(i));
  // The stops are looked up on each call, not captured, because they may come and go while the
  // callback lives. The result -1 means there are no stops at all, unlike 0 for an empty bus.
  manager->passengersAboard = [] {
    BusTerminalManager* stops = BusTerminalManager::Instance();
    return stops ? static_cast<int>(stops->PassengersTravellingOnBus.size()) : -1;
  };
  PassengerSoundsLink::Install();
  RegisterSoundConsoleCommands(engine);
  return root;
}

}  // namespace wh
