/*
 * Readies an environment scene in two steps. Awake switches the road sets and, in the
 * pick-and-drop modes, has the driving-mode manager create the level and then hides the parts of
 * the environment listed for it. Start hands the manager a free-drive pose before it calls
 * RequiredEnvironmentLoaded, because that call places the bus from the pose; music and rain follow
 * in a routine. The choices are read from the selections kept in MainMenuManager.
 */
#include "game/AnonObj.h"

#include "audio/ISoundManager.h"
#include "game/DrivingModeGpManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "state/MainMenuManager.h"

namespace wh {

void AnonObj::Awake() {
  if (_obj) _obj->SetActive(true);
  ChooseRoads();
  if (!UiModeSelection::IsPickDrop(MainMenuManager::SelectedMode)) return;
  if (DrivingModeGpManager* manager = DrivingModeGpManager::Instance()) manager->SpawnLevel();
  _activeLevelNo = MainMenuManager::LevelNo;
  // An environment without per-level parts skips the call, so the out-of-range warning is kept for
  // lists that exist but are too short.
  if (!_levelEnvParts.empty()) HideLevelParts(_activeLevelNo);
}

// By night both road sets keep the state the scene gave them.
void AnonObj::ChooseRoads() {
  if (MainMenuManager::SelectedDayNightCycle != UiWeatherSelection::DayNightCycle::Day) return;
  const bool rainy = MainMenuManager::SelectedWeather == UiWeatherSelection::Weather::Rainy;
  if (_rainyRoads) _rainyRoads->SetActive(rainy);
  if (_dryRoads) _dryRoads->SetActive(!rainy);
}

void AnonObj::HideLevelParts(int levelNo) {
  if (levelNo < 0 || levelNo >= static_cast<int>(_levelEnvParts.size())) {
    Log::Warning("Level {} has no entry among the environment's {} level parts", levelNo,
                 _levelEnvParts.size());
    return;
  }
  // The lists are indexed by level number from zero, and each names what to switch off: level 2
  // hides the objects of the third entry.
  for (const Ref<GameObject>& part : _levelEnvParts[static_cast<size_t>(levelNo)].Objs) {
    if (part) part->SetActive(false);
  }
}

void AnonObj::Start() {
  DrivingModeGpManager* manager = DrivingModeGpManager::Instance();
  if (manager && UiModeSelection::IsFreeDrive(MainMenuManager::SelectedMode) && _freeRoamPos) {
    const int count = _freeRoamPos->ChildCount();
    if (count > 0) manager->PlayerFreeRoamPos = _freeRoamPos->GetChild(Random::Range(0, count));
  }
  if (_freeRoamOnRoadItems) _freeRoamOnRoadItems->SetActive(true);
  if (manager) manager->RequiredEnvironmentLoaded();
  StartRoutine(StartLevelSound());
}

// A level entered straight from the command line starts before the sound manager has
// registered; its music and rain then start once it has.
Routine AnonObj::StartLevelSound() {
  if (!ISoundManager::Instance()) {
    co_await WaitUntil([] { return ISoundManager::Instance() != nullptr; });
  }
  ISoundManager* sound = ISoundManager::Instance();
  sound->PlayGamePlayMusic();
  sound->RainSound(MainMenuManager::SelectedWeather == UiWeatherSelection::Weather::Rainy);
}

}  // namespace wh
