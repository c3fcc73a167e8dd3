/*
 * In rainy weather Start runs the rain sound, hands the mirror materials to the player's vehicle
 * and switches on both rain objects; in other weather it leaves everything as it is.
 * UpdateCamRainActiveState toggles the same two objects without looking at the weather, so its
 * callers have to.
 */
#include "ambient/RainCamSettings.h"

#include "ambient/Shadow.h"
#include "audio/ISoundManager.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleProperties.h"

namespace wh {
namespace {

// The sound manager's rain loop, through its interface once the interface has the call.
template <typename Sound>
concept HasRainSound = requires(Sound& sound) {
  sound.RainSound(true);
};

template <typename Sound>
void StartRainSound(Sound* sound) {
  // The condition depends on the template parameter, so for a type without the call this branch is
  // discarded uncompiled and the function does nothing.
  if constexpr (HasRainSound<Sound>) {
    if (sound) sound->RainSound(true);
  }
}

}  // namespace

void RainCamSettings::Start() {
  if (MainMenuManager::SelectedWeather != UiWeatherSelection::Weather::Rainy) return;
  StartRainSound(ISoundManager::Instance());
  DressPlayerBus();
  if (GameObject* rain = RainPS.Get()) rain->SetActive(true);
  GameObject* ripples = RainRipples.Get();
  if (!ripples) return;
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  // The height source is set before the ripples are switched on, so their follower has it by then.
  if (auto* shadow = ripples->GetComponent<Shadow>(); shadow && registry)
    shadow->SetYPOsFollow(registry->activePlayerVehicle.Get());
  ripples->SetActive(true);
}

void RainCamSettings::DressPlayerBus() {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
  if (!bus) return;
  if (auto* props = bus->gameObject->GetComponent<VehicleProperties>())
    props->RainSettingsForMirrors(leftRainMirror, rightRainMirror);
}

void RainCamSettings::UpdateCamRainActiveState(bool show) {
  if (GameObject* rain = RainPS.Get()) rain->SetActive(show);
  if (GameObject* ripples = RainRipples.Get()) ripples->SetActive(show);
}

}  // namespace wh
