// A bus stop of a pick-and-drop level: fills its platform with waiting passengers, takes the
// bus in when it drives into the stop's trigger, walks its passengers to the door when
// boarding starts, sends passengers who got off onto its walk-away path, and keeps the next
// stop of the chain asleep until the bus is ready to leave this one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/packages/waypoints/WaypointsGroup.h"
#include "platform/packages/waypoints/WaypointsTraveler.h"
#include "state/ITriggerInteractions.h"

namespace wh {

class Terminal : public Behaviour, public ITriggerInteractions {
 public:
  enum TerminalState { PickOnly = 0, DropOnly = 1, PickAndDrop = 2, DropCustom = 3 };

  struct TerminalRandomPath {
    int32_t WaypointNodeNum = 0;
    WaypointsTraveler::TravelDirection direction = WaypointsTraveler::FORWARD;
  };

  Ref<WaypointsGroup> _passengerArrivalRandomPath;
  std::vector<Ref<GameObject>> _myCurrentPassengers;
  std::vector<TerminalRandomPath> _passengerArivalPathNode;
  Ref<Transform> _passengerPos;
  Ref<Transform> _parkingStartPos;
  int32_t _maxPassenegersAllowed = 0;
  int32_t _minPassengersAllowed = 0;
  // The manager's pool itself, once a spawn has run.
  std::vector<Prefab>* totalPassenegrsToSpawn = nullptr;
  int32_t _customDropCount = 0;
  TerminalState terminalState = PickOnly;
  Ref<GameObject> _parkingVisuals;
  Ref<GameObject> _nextTerminal;
  Ref<GameObject> _autoParkingGuidanceColliders;
  AudioClipPtr _terminalName;
  bool ShowCam360Sign = false;
  RoutineHandle _BoardCo;
  RoutineHandle _spawnPassenegerCo;

  void SpawnPassengers();
  void InteractWithMeOnEnter(Transform* interactingTransform) override;
  void InteractWithMeOnExit(Transform* interactingTransform) override;
  GameObject* GetNextTerminal() const { return _nextTerminal.Get(); }
  void DisableParkingVisuals();
  void DeparturePassengers(WaypointsGroup* BusPath);
  void SortPassengersByDistance(Transform* referencePoint);
  int32_t GetCustomDropCount() const { return _customDropCount; }
  void ProvidePassengerRandomPath(WaypointsTraveler* waypointsTraveler);

  void Start() override;

 private:
  Routine SpawnRoutine(int amount);
  Routine BoardRoutine(WaypointsGroup* busPath);
  int FreeSlots() const;
};

}  // namespace wh
