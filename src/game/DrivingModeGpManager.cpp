/*
 * Brings a driving level up in a fixed order across two scenes. Awake starts loading the
 * environment scene on top of the running ones; that scene hands over its parts through
 * AttachEnvironment, and its start-up component calls SpawnLevel in the pick-and-drop modes and
 * then RequiredEnvironmentLoaded. From there the bus is created first, traffic and pedestrians
 * next, and the ready report last. The level manager does the actual creation of the bus and takes
 * down the loading screen on that report.
 */
#include "game/DrivingModeGpManager.h"

#include "game/GamePlayManager.h"
#include "game/PickDropLevel.h"
#include "platform/core/Engine.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

void Activate(const Ref<GameObject>& object) {
  if (object) object->SetActive(true);
}

bool IsNight() {
  return MainMenuManager::SelectedDayNightCycle == UiWeatherSelection::DayNightCycle::Night;
}

}  // namespace

void DrivingModeGpManager::Awake() {
  if (!instance_) {
    instance_ = this;
  } else if (instance_ != this) {
    // The older manager goes; the registration keeps naming it until it is gone.
    wh::Destroy(instance_->gameObject);
  }
  Activate(_trafficLights);
  _requiredEnvSceneName = GameScenes::EnvironmentScene(MainMenuManager::SelectedMode,
                                                       MainMenuManager::SelectedDayNightCycle);
  Engine::Current().Scenes().LoadSceneAsync(_requiredEnvSceneName, LoadSceneMode::Additive);
}

void DrivingModeGpManager::OnDestroy() {
  // An unregistered manager that is destroyed must leave the registration alone, as it names
  // another one that is still in use.
  if (instance_ == this) instance_ = nullptr;
}

void DrivingModeGpManager::AttachEnvironment(EnvironmentParts parts) {
  _trafficComponent = parts.traffic;
  _trafficLights = parts.trafficLights;
  _map = parts.map;
  // The walker list is emptied first, so that a second hand-over replaces the earlier walkers
  // instead of adding to them.
  _pedesteriansComponents.clear();
  for (GameObject* walkers : parts.pedestrians) _pedesteriansComponents.push_back(walkers);
  _levels = std::move(parts.levels);
  Activate(_trafficLights);
}

void DrivingModeGpManager::SpawnLevel() {
  Activate(_map);
  const int levelNo = MainMenuManager::LevelNo;
  // The templates are indexed by level number from zero. A number outside them leaves _activeLevel
  // as it was, and without a level there is no start pose and so no bus.
  if (levelNo < 0 || levelNo >= static_cast<int>(_levels.size())) {
    Log::Error("Level {} has no level template ({} templates); no level is created", levelNo,
               _levels.size());
    return;
  }
  _activeLevel = Engine::Current().Instantiate(_levels[static_cast<size_t>(levelNo)]);
}

Transform* DrivingModeGpManager::GetPlayerLevelStartPosForActiveLevel() const {
  // The pose belongs to the created level, so this returns null until SpawnLevel has succeeded,
  // and also for a template without a PickDropLevel on its top object.
  PickDropLevel* level = _activeLevel ? _activeLevel->GetComponent<PickDropLevel>() : nullptr;
  return level ? level->GetLevelStartPlayerPos() : nullptr;
}

void DrivingModeGpManager::RequiredEnvironmentLoaded() {
  SceneManager& scenes = Engine::Current().Scenes();
  Scene* environment = scenes.GetSceneByName(_requiredEnvSceneName);
  // A failure here is only logged; the bus and the traffic are still prepared in whatever scene is
  // active.
  if (!environment || !scenes.SetActiveScene(environment)) {
    Log::Warning("Environment scene {} could not be made the active scene", _requiredEnvSceneName);
  }
  if (UiModeSelection::IsPickDrop(MainMenuManager::SelectedMode)) {
    PreparePickDrop();
  } else if (UiModeSelection::IsFreeDrive(MainMenuManager::SelectedMode)) {
    PrepareFreeDrive();
  }
}

void DrivingModeGpManager::PreparePickDrop() {
  if (GamePlayManager* manager = GamePlayManager::Instance()) {
    if (Transform* start = GetPlayerLevelStartPosForActiveLevel()) {
      manager->SpawnBusPlayer(start->Position(), start->Rotation());
    } else {
      // A missing pose does not stop the start: the ready report below still has to come, or the
      // loading screen would stay up.
      Log::Error("Level {} has no bus start pose; no bus is created", MainMenuManager::LevelNo);
    }
  }
  // Traffic comes after the bus, because EnableTraffic looks up the active player to tell the
  // traffic manager whom to follow.
  EnableTraffic();
  EnablePedestrians();
  Activate(_busTerminalManager);
  ReportReady();
}

void DrivingModeGpManager::PrepareFreeDrive() {
  if (GamePlayManager* manager = GamePlayManager::Instance()) {
    if (Transform* start = PlayerFreeRoamPos.Get()) {
      manager->SpawnBusPlayer(start->Position(), start->Rotation());
    } else {
      Log::Error("Environment scene {} has no free-drive start pose; no bus is created",
                 _requiredEnvSceneName);
    }
  }
  EnableTraffic();
  EnablePedestrians();
  ReportReady();
}

void DrivingModeGpManager::EnableTraffic() {
  if (!_trafficComponent) return;
  if (auto* traffic = _trafficComponent->GetComponent<TrafficManager>()) {
    GamePlayManager* manager = GamePlayManager::Instance();
    GameObject* bus = manager ? manager->GetActivePlayer() : nullptr;
    // Traffic gets the topmost transform above the bus, or null when no bus was created. It is set
    // while the component still waits to be switched on by the routine below.
    traffic->player = bus ? bus->transform->Root() : nullptr;
  }
  RestartRoutine(_trafficCo, StartTrafficLater(IsNight()));
}

Routine DrivingModeGpManager::StartTrafficLater(bool night) {
  // By night the vehicles appear after 1.0 second and their lights come on at 1.5 seconds; by day
  // the routine ends once the traffic is on.
  co_await WaitForSeconds(kTrafficDelay);
  Activate(_trafficComponent);
  if (!night) co_return;
  co_await WaitForSeconds(kTrafficLightsDelay);
  TrafficManager* traffic = TrafficManager::Instance;
  // If no traffic manager has registered itself by now, the one on the component is used directly.
  if (!traffic && _trafficComponent) traffic = _trafficComponent->GetComponent<TrafficManager>();
  if (traffic) traffic->UpdateVehicleLights(true);
}

void DrivingModeGpManager::EnablePedestrians() {
  for (const Ref<GameObject>& walkers : _pedesteriansComponents) Activate(walkers);
}

void DrivingModeGpManager::ReportReady() {
  if (GamePlayManager* manager = GamePlayManager::Instance()) manager->GamplayIsReady();
}

}  // namespace wh
