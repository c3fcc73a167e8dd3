// The sound calls a running level makes (cash and coin sounds, horns, the in-level music player,
// the vehicle sounds' state). The sound manager implements them and registers itself; until it
// has, `Instance()` is null and callers skip their sound.
#pragma once

#include <string_view>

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

  // The main menu's calls; a manager without menu sounds keeps these silent defaults.
  virtual void AdjustSoundVolume(float value) { (void)value; }
  virtual void PlayUiClick() {}
  virtual void PlaySuccessPanelSound() {}
  virtual void PlayInfoPanelSound() {}
  virtual void PlayMainMenuMusic() {}
  virtual void RainSound(bool play) { (void)play; }
  virtual void StopNextStopAnnouncementCo() {}
  virtual void EnableAudioListener(bool enabled) { (void)enabled; }

 private:
  static inline ISoundManager* instance_ = nullptr;
};

}  // namespace wh
