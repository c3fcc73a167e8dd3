/*
 * Passes each request of the collision checks on to the singleton that owns the matter, looked up
 * afresh on every call. If that singleton is absent, the effects do nothing and the two getters
 * return null.
 */
#include "content/level/LevelCollisionLinks.h"

#include "audio/ISoundManager.h"
#include "game/GamePlayManager.h"
#include "transport/BusTerminalManager.h"
#include "transport/PickDropScenesUIManager.h"

namespace wh {

GameObject* LevelCollisionLinks::LevelActiveBus() {
  GamePlayManager* manager = GamePlayManager::Instance();
  return manager ? manager->GetActivePlayer() : nullptr;
}

void LevelCollisionLinks::ShowCrashPanel() {
  GamePlayManager* manager = GamePlayManager::Instance();
  if (manager && manager->CrashPanel) manager->CrashPanel->SetActive(true);
}

void LevelCollisionLinks::ResetComercialBrakePopup(bool stop, float time) {
  if (GamePlayManager* manager = GamePlayManager::Instance())
    manager->ResetComercialBrakePopup(stop, time);
}

void LevelCollisionLinks::ReduceStarBar(float amount) {
  if (PickDropScenesUIManager* hud = PickDropScenesUIManager::Instance())
    hud->ReduceStarBar(amount);
}

// Points into the manager's own field, so a write through it changes the mood directly; the
// pointer is good only while that manager lives.
float* LevelCollisionLinks::PassengerMoodBar() {
  BusTerminalManager* stops = BusTerminalManager::Instance();
  return stops ? &stops->passengerMoodBar : nullptr;
}

void LevelCollisionLinks::PlayAngryVoice() {
  // Counted before the lookup, so a knock registers even without a sound manager.
  ++knocks_;
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayAngryVoice();
}

void LevelCollisionLinks::PlayCollidedSound() {
  ++knocks_;
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayCollidedSound();
}

}  // namespace wh
