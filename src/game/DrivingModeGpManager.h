// The manager of the four driving modes (city and off-road, pick-and-drop or free drive): adds
// the environment scene for the time of day, creates the pick-and-drop level or takes the
// free-drive start pose, has the level manager create the bus there, starts traffic and
// pedestrians, and reports the level ready.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace wh {

class DrivingModeGpManager : public Behaviour {
 public:
  // Traffic appears this long after the bus, and its lights come on this long after that at night.
  static constexpr double kTrafficDelay = 1.0;
  static constexpr double kTrafficLightsDelay = 0.5;

  static DrivingModeGpManager* Instance() { return instance_; }

  // Set in the scene. The environment scene brings the parts that belong to its world (traffic,
  // lights, minimap, walkers, levels) and hands them over with AttachEnvironment.
  Ref<GameObject> _trafficComponent;
  Ref<GameObject> _busTerminalManager;
  Ref<GameObject> _map;
  std::vector<Ref<GameObject>> _pedesteriansComponents;
  Ref<GameObject> _trafficLights;
  std::vector<Prefab> _levels;
  std::vector<Ref<GameObject>> _trafficComponents;

  Ref<Transform> PlayerFreeRoamPos;

  struct EnvironmentParts {
    GameObject* traffic = nullptr;
    GameObject* trafficLights = nullptr;
    GameObject* map = nullptr;
    std::vector<GameObject*> pedestrians;
    std::vector<Prefab> levels;
  };
  // The environment scene's builder hands over its world's parts before its objects wake; the
  // traffic lights, which the manager switches on at its creation, are switched on here.
  void AttachEnvironment(EnvironmentParts parts);

  void SpawnLevel();
  void RequiredEnvironmentLoaded();
  Transform* GetPlayerLevelStartPosForActiveLevel() const;
  GameObject* GetMap() const { return _map.Get(); }
  GameObject* ActiveLevel() const { return _activeLevel.Get(); }
  const std::string& RequiredEnvSceneName() const { return _requiredEnvSceneName; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PreparePickDrop();
  void PrepareFreeDrive();
  void EnableTraffic();
  Routine StartTrafficLater(bool night);
  void EnablePedestrians();
  void ReportReady();

  static inline DrivingModeGpManager* instance_ = nullptr;

  Ref<GameObject> _activeLevel;
  std::string _requiredEnvSceneName;
  RoutineHandle _trafficCo;
};

}  // namespace wh
