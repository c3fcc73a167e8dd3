/*
 * Start sets the place up from the selected weather; the trigger handlers then switch the camera's
 * rain and the place's own look in opposite directions. Leaving relies on the settings reference
 * that entering has filled in.
 */
#include "ambient/RainColEnv.h"

#include "ambient/RainCamSettings.h"
#include "platform/physics/Collider.h"
#include "state/MainMenuManager.h"

namespace wh {

// In rain the place's own look is shown from the start, before a camera has entered. In other
// weather the whole object goes inactive, its trigger included.
void RainColEnv::Start() {
  const bool rainy = MainMenuManager::SelectedWeather == UiWeatherSelection::Weather::Rainy;
  if (GameObject* adjusted = _rainAdjusted.Get()) adjusted->SetActive(rainy);
  if (!rainy) gameObject->SetActive(false);
}

void RainColEnv::OnTriggerEnter(Collider* other) {
  if (!other->gameObject->CompareTag(kPlayerCamTag)) return;
  if (!_rainCamSettings.Get()) {
    // The sensor may sit on a child of the rig.
    _rainCamSettings = other->gameObject->GetComponentInParent<RainCamSettings>();
  }
  if (RainCamSettings* settings = _rainCamSettings.Get()) settings->UpdateCamRainActiveState(false);
  if (GameObject* adjusted = _rainAdjusted.Get()) adjusted->SetActive(true);
}

void RainColEnv::OnTriggerExit(Collider* other) {
  if (!other->gameObject->CompareTag(kPlayerCamTag)) return;
  if (RainCamSettings* settings = _rainCamSettings.Get()) settings->UpdateCamRainActiveState(true);
  if (GameObject* adjusted = _rainAdjusted.Get()) adjusted->SetActive(false);
}

}  // namespace wh
