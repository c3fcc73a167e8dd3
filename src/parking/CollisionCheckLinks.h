// What the bus's collision checks ask of managers that live in folders above this one: the
// level manager (its bus, crash panel and commercial break), the sound manager, the stop
// manager's passenger mood and the driving display's skill bar. Whoever holds those managers
// installs a link and overrides what it can answer; with no link, or a manager missing
// behind it, the default skips the call.
#pragma once

namespace wh {

class GameObject;

class CollisionCheckLinks {
 public:
  static CollisionCheckLinks* Instance() { return instance_; }
  // Installs `links` (null removes it); a link removes itself only if it is still the one set.
  static void Install(CollisionCheckLinks* links) { instance_ = links; }
  static void Uninstall(CollisionCheckLinks* links) {
    if (instance_ == links) instance_ = nullptr;
  }

  // The level manager's active bus, or null when there is no level manager.
  virtual GameObject* LevelActiveBus() { return nullptr; }
  virtual void ShowCrashPanel() {}
  virtual void ResetComercialBrakePopup(bool stop, float time) {
    (void)stop;
    (void)time;
  }
  virtual void PlayAngryVoice() {}
  virtual void PlayCollidedSound() {}
  // The passengers' mood (0..1) held by the stop manager, or null without one.
  virtual float* PassengerMoodBar() { return nullptr; }
  virtual void ReduceStarBar(float amount) { (void)amount; }

 protected:
  ~CollisionCheckLinks() = default;

 private:
  static inline CollisionCheckLinks* instance_ = nullptr;
};

}  // namespace wh
