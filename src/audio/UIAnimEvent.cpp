/*
 * Looks the sound manager up afresh for each event and forwards the call, doing nothing while
 * Instance() returns null.
 */
#include "audio/UIAnimEvent.h"

#include "audio/ISoundManager.h"

namespace wh {

void UIAnimEvent::PlaySound(const AudioClipPtr& clip) {
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayCustomSound(clip);
}

void UIAnimEvent::PlayRandomBrakeSound() {
  if (ISoundManager* sound = ISoundManager::Instance())
    sound->PlayRandomBrakeSoundForMenuVehicles();
}

}  // namespace wh
