/*
 * Passes passenger sound requests on to the sound manager that ISoundManager::Instance() gives at
 * the moment of the call. The manager is looked up each time and not kept, so a request made while
 * there is none is dropped without an error, and later ones reach whichever manager is there by
 * then.
 */
#include "content/audio/PassengerSoundsLink.h"

#include "audio/ISoundManager.h"

namespace wh {

void PassengerSoundsLink::Install() {
  static PassengerSoundsLink link;
  // An instance registered earlier stays in place. The link is static, so the registered pointer
  // stays valid after this returns.
  if (!IPassengerSounds::Instance()) IPassengerSounds::Register(&link);
}

void PassengerSoundsLink::MakeNextStopAnnouncement(const AudioClipPtr& terminalName) {
  if (ISoundManager* sound = ISoundManager::Instance())
    sound->MakeNextStopAnnouncement(terminalName);
}
void PassengerSoundsLink::AdjustMusicVolumeToLow(float seconds) {
  if (ISoundManager* sound = ISoundManager::Instance()) sound->AdjustMusicVolumeToLow(seconds);
}
void PassengerSoundsLink::PlayCustomSound(const AudioClipPtr& clip) {
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayCustomSound(clip);
}
void PassengerSoundsLink::PlayOneOf(const std::vector<AudioClipPtr>& clips) {
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayOneOf(clips);
}
void PassengerSoundsLink::PlayComplements(bool male) {
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayComplements(male);
}
void PassengerSoundsLink::PlayBye(bool male) {
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayBye(male);
}
void PassengerSoundsLink::PlayComplains(bool male) {
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayComplains(male);
}

}  // namespace wh
