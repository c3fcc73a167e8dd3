// The pick-and-drop bot: drives the player's bus along the navigator's route to the current
// stop (LaneDriver), leaves the bus to the stop approach once it has entered the stop, presses
// the door button when the bus is at rest, waits until the close-door button shows, presses it,
// and drives on when the controls are given back. It uses only what a player has: the bus's
// external input and the driving panel's door button.
#pragma once

#include <string>

#include "content/autoplay/AutoplayBot.h"
#include "content/autoplay/BusReader.h"
#include "content/autoplay/LaneDriver.h"
#include "content/autoplay/PathAhead.h"
#include "content/autoplay/RouteJunctions.h"
#include "platform/core/Ref.h"

namespace wh {

class RouteKeeper;
class Terminal;
class VehicleInput;

class PickDropBot : public AutoplayBot {
 public:
  enum class Phase {
    Driving,   // to the current stop
    Arriving,  // the approach has the bus; waiting for it to rest and the door button to show
    Boarding,  // door open: passengers off and on, waiting for the close-door button
    Leaving,   // door closing, waiting for the controls to come back
  };

  LaneDriver driver;

  Phase CurrentPhase() const { return phase_; }
  int StopsServed() const { return served_; }
  std::string Progress() const override;

 protected:
  void FixedUpdate() override;
  void Update() override;

 private:
  void Drive(Transform& bus, VehicleInput& input);
  void ReportStop();

  Phase phase_ = Phase::Driving;
  PathAhead path_;
  RouteJunctions junctions_;
  // The navigator's route the path was taken from, and its count of plans then.
  const RouteKeeper* routeSeen_ = nullptr;
  int plansSeen_ = 0;
  LaneDriver::Decision lastDecision_;
  // The stop being served, and the last one served (its trigger may still report the bus).
  Ref<Terminal> stop_;
  Ref<Terminal> lastServed_;
  int served_ = 0;
  double arrivedAt_ = 0.0;
  size_t aboardOnArrival_ = 0;
  size_t fewestAboard_ = 0;
  BusReader reader_;
};

}  // namespace wh
