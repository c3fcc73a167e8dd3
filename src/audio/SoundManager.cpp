// Registration, volumes, the voice gate and ducking, the announcement and the playlist.
#include "audio/SoundManager.h"

#include <algorithm>

#include "platform/audio/Decibels.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/store/KeyValueStore.h"
#include "state/GameScenes.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

// A uniformly drawn entry; null for an empty list.
AudioClipPtr AnyOf(Rng& rng, const std::vector<AudioClipPtr>& clips) {
  if (clips.empty()) return nullptr;
  // Counts on `Range` leaving out its upper bound: three clips must give an index of 0 to 2.
  return clips[static_cast<size_t>(rng.Range(0, static_cast<int>(clips.size())))];
}

// The manager's own stream of random numbers, apart from the game's.
constexpr uint64_t kRandomStream = 8001;

// Null when the parent, the child or its audio source is missing, so callers must check the
// result.
AudioSource* SourceOfChild(Transform* parent, int index) {
  if (!parent || parent->ChildCount() <= index) return nullptr;
  return parent->GetChild(index)->gameObject->GetComponent<AudioSource>();
}

}  // namespace

// ---------------------------------------------------------------- start-up

void SoundManager::Awake() {
  // Drawing voices and tracks must not move the game's own random numbers, so a run repeats
  // from its seed whether or not a sound manager plays.
  random_.Seed(Engine::Current().Options().seed, kRandomStream);
  // Kept from the first frame: the start-up scene hands over before the registration delay.
  if (!transform->Parent()) DontDestroyOnLoad(gameObject);
}

// Only schedules `SetUp`; until the delay is up, `Instance()` does not return this manager and its
// source pointers are not yet looked up.
void SoundManager::Start() {
  Invoke([this] { SetUp(); }, kRegistrationDelay);
}

void SoundManager::SetUp() {
  // A second manager removes itself before it touches the registrations, so the first stays in
  // charge with its music and settings.
  if (instance_ && instance_ != this) {
    Destroy(gameObject);
    return;
  }
  instance_ = this;
  ISoundManager::Register(this);
  IPanelSounds::Register(this);
  Engine::Current().App().SetSleepTimeout(Application::kNeverSleep);
  _soundAudioSource = gameObject->GetComponent<AudioSource>();
  // The hierarchy's order matters: the effects source sits on this object, music on its first
  // child and rain on its second.
  _musicAudioSource = SourceOfChild(transform, 0);
  _rainAudioSource = SourceOfChild(transform, 1);
  ApplyStoredVolumes();
  // The start-up scene hands over to the main menu before this delay is up, so the menu asked
  // for its music when nobody could play it.
  const Scene* active = Engine::Current().Scenes().GetActiveScene();
  if (active && active->Name() == GameScenes::kMainMenu && !_isPlayingGPMusic) PlayMainMenuMusic();
}

void SoundManager::OnDestroy() {
  // A duplicate destroyed by `SetUp` also gets here and must not clear the first manager's
  // registrations.
  if (instance_ != this) return;
  instance_ = nullptr;
  ISoundManager::Unregister(this);
  IPanelSounds::Unregister(this);
}

void SoundManager::ApplyStoredVolumes() {
  KeyValueStore& store = Engine::Current().Store();
  AdjustMusicVolume(store.GetFloat(ProgressStore::kMusicVolume, 0.5f));
  AdjustSoundVolume(store.GetFloat(ProgressStore::kSoundVolume, 1.0f));
}

// ---------------------------------------------------------------- volumes

void SoundManager::SetMixer(const char* parameter, float linear) {
  if (!_gameAudioMixer) return;
  // A stored 0 is silence at the mixer's floor, never minus infinity.
  _gameAudioMixer->SetFloat(parameter, Decibels::FromLinear(std::clamp(linear, 0.0f, 1.0f)));
}

// Without a mixer, or when it does not know the parameter, this reports full volume.
float SoundManager::ReadMixer(const char* parameter) const {
  float db = 0.0f;
  if (!_gameAudioMixer || !_gameAudioMixer->GetFloat(parameter, db)) return 1.0f;
  return Decibels::ToLinear(db);
}

void SoundManager::AdjustMusicVolume(float value) {
  SetMixer(kMusicVolume, value);
}
void SoundManager::AdjustSoundVolume(float value) {
  SetMixer(kSoundVolume, value);
}
float SoundManager::GetMusicVol() const {
  return ReadMixer(kMusicVolume);
}
float SoundManager::GetSoundVol() const {
  return ReadMixer(kSoundVolume);
}

void SoundManager::UpdateVehicleSoundsState(bool play) {
  SetMixer(kVehicleSound, play ? 1.0f : 0.0001f);
}

// Ducking works on this source volume and leaves the mixer alone, so the player's music setting
// survives it and `GetMusicVol` does not change while music is ducked.
void SoundManager::AdjustMusicASVolume(float volume) {
  if (_musicAudioSource) _musicAudioSource->volume = volume;
}

void SoundManager::RainSound(bool play) {
  if (_rainAudioSource) _rainAudioSource->gameObject->SetActive(play);
}

// ---------------------------------------------------------------- one-shots

void SoundManager::PlayCustomSound(const AudioClipPtr& clip) {
  if (_soundAudioSource && clip) _soundAudioSource->PlayOneShot(clip);
}

void SoundManager::PlayOneOf(const std::vector<AudioClipPtr>& clips) {
  PlayCustomSound(AnyOf(random_, clips));
}

void SoundManager::PlayBusDoorSound(bool open) {
  PlayCustomSound(open ? _busDoorOpen : _busDoorClose);
}

void SoundManager::PlayRandomBrakeSoundForMenuVehicles() {
  PlayCustomSound(AnyOf(random_, _brake));
}

void SoundManager::PlayHorn(int num, AudioSource* busAs) {
  if (!busAs) return;
  if (num < 0 || num >= static_cast<int>(_busHorns.size())) {
    Log::Warning("Sound manager: no horn number {} (there are {})", num, _busHorns.size());
    return;
  }
  const AudioClipPtr& horn = _busHorns[static_cast<size_t>(num)];
  // Calling again while the same horn sounds lets it play on instead of restarting it; a different
  // horn replaces the clip at once.
  if (busAs->clip == horn && busAs->IsPlaying()) return;
  busAs->clip = horn;
  busAs->Play();
}

// Plays the first clip now and the second 1.5 s later, skipping whichever the list lacks. A
// repeated call cancels the pending second clip, so it is not heard twice. The music is left
// ducked here; raising it again is up to another call.
void SoundManager::PlayPreLevelCompSounds() {
  AdjustMusicASVolume(kDuckedMusicVolume);
  if (!_preLevelComp.empty()) PlayCustomSound(_preLevelComp[0]);
  CancelInvoke(_preLevelCompCo);
  _preLevelCompCo = Invoke(
      [this] {
        if (_preLevelComp.size() > 1) PlayCustomSound(_preLevelComp[1]);
      },
      1.5);
}

// ---------------------------------------------------------------- voices

void SoundManager::Duck(double seconds) {
  AdjustMusicASVolume(kDuckedMusicVolume);
  CancelInvoke(_restoreMusicCo);
  _restoreMusicCo = Invoke([this] { AdjustMusicASVolume(1.0f); }, seconds);
}

// `speakOneAtATime` is true while a voice may start. The gate reopens by timer, not when the clip
// ends, so `seconds` has to suit the length of the voices.
void SoundManager::CloseVoiceGate(double seconds) {
  speakOneAtATime = false;
  CancelInvoke(_voiceGateCo);
  _voiceGateCo = Invoke([this] { speakOneAtATime = true; }, seconds);
}

// Common path of the passengers' voices. The gate closes before the clip is drawn, so an empty
// list is silent but still holds the gate and ducks the music for the given times.
void SoundManager::Speak(const std::vector<AudioClipPtr>& voices, double duck, double gate) {
  if (!speakOneAtATime) return;  // someone is speaking: this voice is dropped, not queued
  CloseVoiceGate(gate);
  PlayCustomSound(AnyOf(random_, voices));
  Duck(duck);
}

void SoundManager::PlayComplements(bool isMale) {
  Speak(isMale ? _complementsMale : _complementsFemale, 1.75, 1.75);
}
void SoundManager::PlayComplains(bool isMale) {
  Speak(isMale ? _complainsMale : _complainsFemale, 1.75, 1.75);
}
void SoundManager::PlayBye(bool isMale) {
  Speak(isMale ? _byeVoicesMale : _byeVoicesFemale, 0.5, 0.5);
}

void SoundManager::PlayAngryVoice() {
  // Gives way to a run-over voice that is already scheduled, which would otherwise find the gate
  // closed when its second is up.
  if (Passengers() < 1 || ranoverVoiceAboutToPlay) return;
  Speak(_otherAngryVoices, 2.5, 2.5);
}

// The voice follows a second after the event. Another call within that second restarts the wait,
// so several hits in a row give one voice.
void SoundManager::YouJustRanover() {
  if (Passengers() < 1 || !speakOneAtATime) return;
  ranoverVoiceAboutToPlay = true;
  CancelInvoke(_ranOverCo);
  _ranOverCo = Invoke([this] { RanOverVoiceNow(); }, 1.0);
}

void SoundManager::RanOverVoiceNow() {
  ranoverVoiceAboutToPlay = false;
  // Checked again because another voice, such as a goodbye, may have closed the gate during the
  // one-second wait.
  if (!speakOneAtATime) return;
  CloseVoiceGate(2.0);
  PlayCustomSound(AnyOf(random_, _youJustRanOver));
  // The duck outlasts the gate by half a second; a voice starting in that gap ducks anew and
  // replaces the pending restore.
  Duck(2.5);
}

// ---------------------------------------------------------------- announcement

void SoundManager::MakeNextStopAnnouncement(const AudioClipPtr& stopName) {
  PlayCustomSound(_nextStopBell);
  RestartRoutine(_nextStopAnnouncementCo, NextStopAnnouncement(stopName));
}

// Takes the clip by value, since a reference parameter could dangle once the coroutine suspends.
// Counted from the bell, the music ducks and the phrase starts at 2 s, the stop's name comes at
// 3.5 s, and the music returns when that clip ends: at 5.5 s for a 2 s name, or with no further
// wait for a null one.
Routine SoundManager::NextStopAnnouncement(AudioClipPtr stopName) {
  co_await WaitForSeconds(2.0);
  AdjustMusicASVolume(kDuckedMusicVolume);
  PlayCustomSound(_nextStop);
  co_await WaitForSeconds(1.5);
  PlayCustomSound(stopName);
  co_await WaitForSeconds(stopName ? stopName->Length() : 0.0);
  AdjustMusicASVolume(1.0f);
}

// Stopping the routine midway skips its last step, so the music volume is restored here.
void SoundManager::StopNextStopAnnouncementCo() {
  StopRoutine(_nextStopAnnouncementCo);
  AdjustMusicASVolume(1.0f);
}

// ---------------------------------------------------------------- music

void SoundManager::PlayMainMenuMusic() {
  _isPlayingGPMusic = false;
  _trackPending = false;
  if (!_musicAudioSource) return;
  _musicAudioSource->loop = true;
  _musicAudioSource->Stop();
  const AudioClipPtr clip = _mainMenuMusic ? _mainMenuMusic() : nullptr;
  // The clip comes from a callable that may return null for now; the flag makes `Update` ask again
  // each frame until it gets one.
  _menuMusicPending = !clip && _mainMenuMusic;
  _musicAudioSource->clip = clip;
  _musicAudioSource->Play();
}

void SoundManager::PlayGamePlayMusic() {
  _timeToCheck = 0.0f;
  _isPlayingGPMusic = true;
  _menuMusicPending = false;
  if (!_musicAudioSource || _gpMusic.empty()) return;
  // Looping must be off, since `WatchPlaylist` moves on only when the source has stopped playing.
  _musicAudioSource->loop = false;
  _musicAudioSource->Stop();
  _gpMusicIndex = random_.Range(0, static_cast<int>(_gpMusic.size()));
  PlayGpTrack(_gpMusicIndex);
}

void SoundManager::PlayGpTrack(int index) {
  if (!_musicAudioSource || _gpMusic.empty()) return;
  const MusicTrack& track = _gpMusic[static_cast<size_t>(index)];
  const AudioClipPtr clip = track ? track() : nullptr;
  // A null clip marks the track as pending, so the watcher tries this index again instead of
  // skipping it.
  _trackPending = !clip;
  if (clip) Log::Info("Sound manager: gameplay track {} ({})", index, clip->Name());
  _musicAudioSource->clip = clip;
  _musicAudioSource->Play();
}

void SoundManager::HandleGpMusic(std::string_view name) {
  const int count = static_cast<int>(_gpMusic.size());
  if (name == "Pause") {
    _isPauseOn = true;
    if (_musicAudioSource) _musicAudioSource->Pause();
  } else if (name == "Play") {
    _isPauseOn = false;
    if (_musicAudioSource) _musicAudioSource->Play();
  } else if ((name == "Forward" || name == "Reverse") && count > 0) {
    _isPauseOn = false;
    // Both directions wrap around. With three tracks, "Forward" from 2 gives 0, and "Reverse" from
    // 0 gives (0 + 3 - 1) % 3 = 2; adding `count` keeps the remainder from going negative.
    _gpMusicIndex =
        name == "Forward" ? (_gpMusicIndex + 1) % count : (_gpMusicIndex + count - 1) % count;
    PlayGpTrack(_gpMusicIndex);
  } else if (name == "RepeatOn") {
    _isRepeatOn = true;
  } else if (name == "RepeatOff") {
    _isRepeatOn = false;
  }
}

void SoundManager::Update() {
  // The playlist is not watched during a pause, so a silent source is not taken for a finished
  // track.
  if (_isPlayingGPMusic && !_isPauseOn) {
    WatchPlaylist();
  } else if (_menuMusicPending && _mainMenuMusic && _musicAudioSource) {
    if (AudioClipPtr clip = _mainMenuMusic()) {
      _menuMusicPending = false;
      _musicAudioSource->clip = clip;
      _musicAudioSource->Play();
    }
  }
}

void SoundManager::WatchPlaylist() {
  // Real time, so the playlist goes on while the game is paused.
  _timeToCheck += Time::UnscaledDeltaTime();
  // The source is looked at about once a second, so the next track may start up to roughly a
  // second after the last one ends.
  if (_timeToCheck <= 1.0f) return;
  _timeToCheck = 0.0f;
  if (!_musicAudioSource || _musicAudioSource->IsPlaying() || _gpMusic.empty()) return;
  const int count = static_cast<int>(_gpMusic.size());
  // The index stays put when repeating or when the track had no clip yet; otherwise it advances
  // and wraps from the last track to the first.
  if (!_isRepeatOn && !_trackPending) _gpMusicIndex = (_gpMusicIndex + 1) % count;
  PlayGpTrack(_gpMusicIndex);
}

}  // namespace wh
