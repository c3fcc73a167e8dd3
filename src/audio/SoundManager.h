// The one object that plays music, interface sounds, announcements and passengers' voices for
// the whole game. It keeps itself across scene loads, registers 1.5 s after it starts (a copy
// in a later scene then destroys itself), owns the effects, music and rain sources and the
// listener heard without a player camera, and sets the game mixer's volumes in decibels.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "audio/IPanelSounds.h"
#include "audio/ISoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Random.h"

namespace wh {

// A music track that may still be being composed: null until it is ready.
using MusicTrack = std::function<AudioClipPtr()>;

class SoundManager : public Behaviour, public ISoundManager, public IPanelSounds {
 public:
  static constexpr double kRegistrationDelay = 1.5;
  static constexpr float kDuckedMusicVolume = 0.35f;
  // Mixer parameters.
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kSoundVolume = "SoundVolume";
  static constexpr const char* kVehicleSound = "VehicleSound";

  static SoundManager* Instance() { return instance_; }
  static MusicTrack Ready(AudioClipPtr clip) {
    return [clip = std::move(clip)] { return clip; };
  }

  // Clips, set by the scene.
  AudioClipPtr _busDoorOpen, _busDoorClose, _nextStop, _nextStopBell, _uiClickSound, _panelAppear,
      _coinCollect, _cashCollect, _starCollect, _collided, _successPanel, _infoPanel;
  AudioClipPtr ObstacleIsNearBeep;
  MusicTrack _mainMenuMusic;
  std::vector<MusicTrack> _gpMusic;
  std::vector<AudioClipPtr> _youJustRanOver, _otherAngryVoices, _byeVoicesMale, _complementsMale,
      _complainsMale, _byeVoicesFemale, _complementsFemale, _complainsFemale, _busHorns,
      _preLevelComp, _brake;
  AudioListener* _audioListener = nullptr;
  std::shared_ptr<AudioMixer> _gameAudioMixer;
  // How many passengers ride the bus; below 0 when no stop manager runs. Filled by the scene,
  // since the stops live above this folder. Unset reads as no stop manager.
  std::function<int()> passengersAboard;

  // State.
  bool speakOneAtATime = true;
  bool ranoverVoiceAboutToPlay = false;

  // ISoundManager and IPanelSounds.
  void AdjustMusicVolume(float value) override;
  void AdjustSoundVolume(float value) override;
  float GetMusicVol() const override;
  float GetSoundVol() const override;
  void UpdateVehicleSoundsState(bool play) override;
  void PlayMainMenuMusic() override;
  void PlayGamePlayMusic() override;
  void HandleGpMusic(std::string_view name) override;
  void AdjustMusicASVolume(float volume) override;
  void AdjustMusicVolumeToLow(float seconds) override { Duck(seconds); }
  void RainSound(bool play) override;
  void MakeNextStopAnnouncement(const AudioClipPtr& stopName) override;
  void StopNextStopAnnouncementCo() override;
  void PlayPreLevelCompSounds() override;
  void PlayComplements(bool isMale) override;
  void PlayComplains(bool isMale) override;
  void PlayBye(bool isMale) override;
  void PlayAngryVoice() override;
  void YouJustRanover() override;
  void PlayHorn(int num, AudioSource* busAs) override;
  void PlayBusDoorSound(bool open) override;
  void PlayUiClick() override { PlayCustomSound(_uiClickSound); }
  void PlayPanelAppear() override { PlayCustomSound(_panelAppear); }
  void PlayCoinCollectSound() override { PlayCustomSound(_coinCollect); }
  void PlayCashCollectSound() override { PlayCustomSound(_cashCollect); }
  void PlayReadyToParkSound() override { PlayCustomSound(_starCollect); }
  void PlayCollidedSound() override { PlayCustomSound(_collided); }
  void PlaySuccessPanelSound() override { PlayCustomSound(_successPanel); }
  void PlayInfoPanelSound() override { PlayCustomSound(_infoPanel); }
  void PlayCustomSound(const AudioClipPtr& clip) override;
  void PlayOneOf(const std::vector<AudioClipPtr>& clips) override;
  void PlayRandomBrakeSoundForMenuVehicles() override;
  AudioListener* GetSoundManagerAudioListener() override { return _audioListener; }
  AudioListener* OwnAudioListener() override { return _audioListener; }
  void EnableAudioListener(bool enabled) override {
    if (_audioListener) _audioListener->SetEnabled(enabled);
  }
  AudioClipPtr ObstacleNearBeep() const override { return ObstacleIsNearBeep; }

  // For tests and the console.
  AudioSource* EffectsSource() const { return _soundAudioSource; }
  AudioSource* MusicSource() const { return _musicAudioSource; }
  AudioSource* RainSource() const { return _rainAudioSource; }
  bool IsPlayingGPMusic() const { return _isPlayingGPMusic; }
  bool IsRepeatOn() const { return _isRepeatOn; }
  bool IsPauseOn() const { return _isPauseOn; }
  int GpMusicIndex() const { return _gpMusicIndex; }
  bool IsAnnouncing() const { return IsRoutineRunning(_nextStopAnnouncementCo); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetUp();
  void ApplyStoredVolumes();
  void SetMixer(const char* parameter, float linear);
  float ReadMixer(const char* parameter) const;
  void Duck(double seconds);
  void CloseVoiceGate(double seconds);
  // Plays a random entry of `voices` if the gate is open, closing it and ducking the music.
  void Speak(const std::vector<AudioClipPtr>& voices, double duck, double gate);
  void RanOverVoiceNow();
  void PlayGpTrack(int index);
  void WatchPlaylist();
  Routine NextStopAnnouncement(AudioClipPtr stopName);
  int Passengers() const { return passengersAboard ? passengersAboard() : -1; }

  static inline SoundManager* instance_ = nullptr;

  Rng random_;
  AudioSource* _soundAudioSource = nullptr;
  AudioSource* _musicAudioSource = nullptr;
  AudioSource* _rainAudioSource = nullptr;
  RoutineHandle _nextStopAnnouncementCo;
  RoutineHandle _restoreMusicCo;
  RoutineHandle _voiceGateCo;
  RoutineHandle _ranOverCo;
  RoutineHandle _preLevelCompCo;
  bool _isPlayingGPMusic = false;
  bool _isRepeatOn = false;
  bool _isPauseOn = false;
  float _timeToCheck = 0.0f;
  int _gpMusicIndex = 0;
  // The track asked for was still being composed: the watcher asks for it again rather than
  // moving on, and the menu music waits the same way.
  bool _trackPending = false;
  bool _menuMusicPending = false;
};

}  // namespace wh
