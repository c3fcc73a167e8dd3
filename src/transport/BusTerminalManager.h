// The stop-side state a pick-and-drop level shares between its terminals and passengers: the
// stop the bus is at, who is travelling, the pool of passenger templates, the passengers' mood,
// and the reports that a batch has boarded or got off. The door cycle that drives these
// reports builds on it; the level and HUD reach in through `links`, filled from above.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace wh {

class Terminal;

class BusTerminalManager : public Behaviour {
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
    std::function<void()> lastPassengerBoarded;
    std::function<void()> lastPassengerUnboarded;
  };

  static BusTerminalManager* Instance() { return instance_; }

  Ref<Terminal> BusCurrentTerminal;
  // The stop of the chain that has last woken: where the bus is headed.
  Ref<Terminal> ActiveTerminal;
  std::vector<Ref<GameObject>> PassengersTravellingOnBus;
  std::vector<Prefab> passengerTemplates;
  // 0 (cross) to 1 (delighted).
  float passengerMoodBar = 1.0f;
  Links links;

  // The template pool, shuffled in place; the same array every call.
  std::vector<Prefab>& GetRandomlySortPassenegersArray();
  Transform* GetActivePlayerBus() const;
  int GetPassengerUnboardingWayNum() const;
  // The stop approach has brought the bus to rest in the current stop.
  void BusReachedAtTerminal();
  void LastPassengerBoarded();
  void LastPassengerUnboarded();
  void EmptyTravellingPassengersList() { PassengersTravellingOnBus.clear(); }
  int LastPassengerBoardedReports() const { return boardedReports_; }
  int LastPassengerUnboardedReports() const { return unboardedReports_; }
  int BusReachedReports() const { return reachedReports_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline BusTerminalManager* instance_ = nullptr;
  int boardedReports_ = 0;
  int unboardedReports_ = 0;
  int reachedReports_ = 0;
};

}  // namespace wh
