// The door cycle of a pick-and-drop level and the stop-side state it shares with the terminals
// and passengers: from the bus at rest in a stop, through the door opening, passengers getting
// off and on one a second, to the door closing and the bus handed back to the player (or the
// level completed at the last stop). It keeps who is travelling, the pool of passenger
// templates and the passengers' mood. The level above is reached through `links`.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "vehicle/BusDoorCycle.h"

namespace wh {

class BusPickDropDataHolder;
class Terminal;

class BusTerminalManager : public Behaviour, public BusDoorCycle {
 public:
  // Calls up to the level, the HUD and the stop approach; an empty one is skipped.
  struct Links {
    std::function<void(bool stop, double waitTime)> resetCommercialBreak;
    std::function<double()> commercialBreakTime;
    std::function<void(int count)> updateTerminalsVisited;
    std::function<void(int count)> updateTotalTerminals;
    std::function<void(int count)> updateTotalPassengersInBus;
    // Places the bus at `start` and drives it into `parkingPose`.
    std::function<void(Transform* start, Transform* parkingPose)> parkBus;
    // Shows (true) or hides the driving HUD that a stop hides.
    std::function<void(bool show)> updateUIOnTerminal;
    std::function<void()> levelCompleted;
  };

  // Lower-deck passengers sort this far behind upper-deck ones, so the upper deck gets off first.
  static constexpr float kLowerDeckSortPenalty = 20.0f;
  static constexpr double kUnboardInterval = 1.0;

  static BusTerminalManager* Instance() { return instance_; }

  Ref<Terminal> BusCurrentTerminal;
  // The stop of the chain that has last woken: where the bus is headed.
  Ref<Terminal> ActiveTerminal;
  std::vector<Prefab> PassenegrsToSpawn;
  std::vector<Ref<GameObject>> PassengersTravellingOnBus;
  std::vector<Ref<GameObject>> _passengersDropList;
  Ref<GameObject> activePlayerBus;
  bool _isDoorOpen = false;
  bool _isLastTerminal = false;
  // 0 (cross) to 1 (delighted).
  float passengerMoodBar = 1.0f;
  RoutineHandle _UnBoardCo;
  Links links;

  // The player's bus node, cached from the vehicle registry.
  Transform* GetActivePlayerBus();
  BusPickDropDataHolder* GetActiveBusData();
  int GetPassengersToSpawnTotalCount() const { return static_cast<int>(PassenegrsToSpawn.size()); }
  // The template pool, shuffled in place; the same array every call.
  std::vector<Prefab>& GetRandomlySortPassenegersArray() { return ShuffleArray(PassenegrsToSpawn); }
  // Fisher-Yates on the game's generator, so a seed gives the same crowd.
  template <typename T>
  static std::vector<T>& ShuffleArray(std::vector<T>& array) {
    for (size_t n = array.size(); n >= 2; --n) {
      std::swap(array[static_cast<size_t>(Random::Range(0, static_cast<int>(n)))], array[n - 1]);
    }
    return array;
  }

  void BusReachedAtTerminal();
  void DoorBtnPressed() override;
  void PickPassengers();
  void MakePassengersReadyToDrop();
  void DropPassengers();
  void LastPassengerBoarded();
  void LastPassengerUnboarded();
  void BusIsReadyToLeaveTerminal();
  void DoorClosed();
  void SortPassengersByDistance(Transform* referencePoint);
  // Clears the batch of the current stop; the travelling list is not touched.
  void EmptyTravellingPassengersList() { _passengersDropList.clear(); }
  int GetPassengerUnboardingWayNum();
  float GetPassengerMoodBarValue() const { return passengerMoodBar; }
  // Adds `val`, kept within 0..1.
  void SetPassngerMoodBarValue(float val);

  int LastPassengerBoardedReports() const { return boardedReports_; }
  int LastPassengerUnboardedReports() const { return unboardedReports_; }
  int BusReachedReports() const { return reachedReports_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  Routine UnBoardPassenegers();
  Routine ReadyWhenAllSeated();
  bool AllTravellersSeated() const;
  void SetPassengersStuffActive(bool active);
  void UpdatePassengersInBusText();

  static inline BusTerminalManager* instance_ = nullptr;
  RoutineHandle _doorClosedInvoke;
  RoutineHandle _allSeatedCo;
  Ref<Terminal> _reachedTerminal;
  int boardedReports_ = 0;
  int unboardedReports_ = 0;
  int reachedReports_ = 0;
};

}  // namespace wh
