// The free-drive bot: free drive has no goal, so the bot makes its own. It picks a place on a
// road of the world at random (from the game's seeded generator), plans the lanes there, drives
// them as the pick-and-drop bot drives its legs (LaneDriver: bends, lights, traffic) and picks
// the next place when it arrives, or when the bus has not got anywhere for a while.
#pragma once

#include <memory>
#include <string>

#include "content/autoplay/AutoplayBot.h"
#include "content/autoplay/BusReader.h"
#include "content/autoplay/LaneDriver.h"
#include "content/autoplay/PathAhead.h"
#include "content/autoplay/RouteJunctions.h"
#include "platform/core/Random.h"
#include "platform/packages/roads/RouteFinder.h"

namespace wh {

class VehicleInput;

class FreeDriveBot : public AutoplayBot {
 public:
  // A trip ends this far short of its end (the bus slows for it) and a new one is planned.
  static constexpr float kArrivedShortOf = 15.0f;
  // A place nearer the bus than this makes too short a trip; another is drawn.
  static constexpr float kShortestTrip = 150.0f;
  // The bus that has moved less than kStuckDistance in this much game time gives up its trip.
  static constexpr float kStuckTime = 40.0f;
  static constexpr float kStuckDistance = 3.0f;

  LaneDriver driver;

  double DistanceDriven() const { return distance_; }
  int Trips() const { return trips_; }
  int TripsGivenUp() const { return givenUp_; }
  std::string Progress() const override;

 protected:
  void FixedUpdate() override;

 private:
  bool FindNetwork();
  void Drive(Transform& bus, VehicleInput& input);
  // Plans from the bus to a new place; false when no place could be reached.
  bool PlanTrip(const Vector3& from);
  void Measure(const Vector3& position);

  std::shared_ptr<RoadNetwork> network_;
  std::unique_ptr<RouteFinder> finder_;
  // The bot's own draws, from the run's seed: a player's choices take nothing from the game's
  // generator, so a replay without the bot draws the game's numbers as the run did.
  Rng random_;
  RoadRoute route_;
  PathAhead path_;
  RouteJunctions junctions_;
  BusReader reader_;
  LaneDriver::Decision lastDecision_;
  float minRadius_ = 0.0f;
  // How far the bus has driven, and where and when it was last seen making progress.
  double distance_ = 0.0;
  Vector3 last_;
  bool seen_ = false;
  Vector3 progressAt_;
  double progressTime_ = 0.0;
  int trips_ = 0;
  int givenUp_ = 0;
};

}  // namespace wh
