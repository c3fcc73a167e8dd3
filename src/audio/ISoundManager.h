// The sound calls the rest of the game makes: music and its player, the mixer's volumes,
// interface and panel sounds, the bus's horn and door, stop announcements and passengers'
// voices. The sound manager implements them and registers itself; until it has, `Instance()`
// is null and callers skip their sound.
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace wh {

class AudioListener;
class AudioSource;

class ISoundManager {
 public:
  static ISoundManager* Instance() { return instance_; }
  // The manager registers once it is ready and clears its registration when it goes.
  static void Register(ISoundManager* manager) { instance_ = manager; }
  static void Unregister(ISoundManager* manager) {
    if (instance_ == manager) instance_ = nullptr;
  }

  virtual ~ISoundManager() = default;
  virtual void PlayCashCollectSound() = 0;
  virtual void PlayCoinCollectSound() = 0;
  // Horn `num` on the bus's horn source.
  virtual void PlayHorn(int num, AudioSource* hornSource) = 0;
  // "Play", "Pause", "Forward", "Reverse", "RepeatOn", "RepeatOff".
  virtual void HandleGpMusic(std::string_view command) = 0;
  virtual void AdjustMusicVolume(float value) = 0;
  virtual float GetMusicVol() const = 0;
  // False mutes the bus's engine, tyres and horn; true lets them play again.
  virtual void UpdateVehicleSoundsState(bool play) = 0;
  // The manager's own listener, which hears the game while no camera does (a restart).
  virtual AudioListener* OwnAudioListener() { return nullptr; }

  // The rest have quiet defaults so that stand-ins in tests implement only what they check.
  virtual void AdjustSoundVolume(float value) { (void)value; }
  virtual float GetSoundVol() const { return 1.0f; }
  // The music source's own volume (0..1), under the mixer's music level.
  virtual void AdjustMusicASVolume(float volume) { (void)volume; }
  // Music at its ducked level for `seconds`, then back.
  virtual void AdjustMusicVolumeToLow(float seconds) { (void)seconds; }
  virtual void PlayMainMenuMusic() {}
  virtual void PlayGamePlayMusic() {}
  virtual void RainSound(bool play) { (void)play; }

  virtual void MakeNextStopAnnouncement(const AudioClipPtr& stopName) { (void)stopName; }
  virtual void StopNextStopAnnouncementCo() {}
  virtual void PlayPreLevelCompSounds() {}
  virtual void PlayComplements(bool isMale) { (void)isMale; }
  virtual void PlayComplains(bool isMale) { (void)isMale; }
  virtual void PlayBye(bool isMale) { (void)isMale; }
  virtual void PlayAngryVoice() {}
  virtual void YouJustRanover() {}

  virtual void PlayBusDoorSound(bool open) { (void)open; }
  virtual void PlayUiClick() {}
  virtual void PlayPanelAppear() {}
  virtual void PlayReadyToParkSound() {}
  virtual void PlayCollidedSound() {}
  virtual void PlaySuccessPanelSound() {}
  virtual void PlayInfoPanelSound() {}
  virtual void PlayCustomSound(const AudioClipPtr& clip) { (void)clip; }
  // A uniformly drawn one of `clips` (none for an empty list).
  virtual void PlayOneOf(const std::vector<AudioClipPtr>& clips) { (void)clips; }
  virtual void PlayRandomBrakeSoundForMenuVehicles() {}

  // The listener heard when no player camera is active.
  virtual AudioListener* GetSoundManagerAudioListener() { return nullptr; }
  virtual void EnableAudioListener(bool enabled) { (void)enabled; }
  // The beep the bus plays near an obstacle.
  virtual AudioClipPtr ObstacleNearBeep() const { return nullptr; }

 private:
  static inline ISoundManager* instance_ = nullptr;
};

}  // namespace wh
