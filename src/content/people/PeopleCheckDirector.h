// Runs the people test scene: owns its pedestrians (tuning, the parked bus, deaths), switches
// the crossing's traffic hold on and off, starts the posed figures' states, and sends one
// passenger along the path into the bus and back out again, over and over.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/packages/pedestrians/PedestrianOwner.h"

namespace wh {

class Animator;
class PedestrianNode;
class WaypointsTraveler;

class PeopleCheckDirector : public Behaviour, public PedestrianOwner {
 public:
  struct Posed {
    Ref<Animator> animator;
    std::string state;
    float speed = 1.0f;
  };
  std::vector<Posed> posed;
  std::vector<Ref<PedestrianNode>> crossingNodes;
  Ref<Transform> bus;
  Ref<WaypointsTraveler> passenger;
  Ref<Animator> faller;
  // Seconds the crossing is held for traffic, then free.
  float holdSeconds = 6.0f;
  float freeSeconds = 8.0f;
  PedestrianTuning tuning;
  int killed = 0;

  const PedestrianTuning& Tuning() const override { return tuning; }
  Transform* PlayerTransform() const override { return bus.Get(); }
  void OnPedestrianKilled(PedestrianAgent& pedestrian) override;

  void Start() override;
  void Update() override;

 private:
  void PassengerReached(int node);
  void PassengerEnded();
  float signalClock_ = 0.0f;
  float fallClock_ = 0.0f;
  float dwell_ = -1.0f;
  int crossingsLogged_ = 0;
};

}  // namespace wh
