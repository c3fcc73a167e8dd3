// The people test scene's running parts.
#include "content/people/PeopleCheckDirector.h"

#include "content/people/PeopleClips.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/packages/pedestrians/PedestrianAgent.h"
#include "platform/packages/pedestrians/PedestrianNode.h"
#include "platform/packages/waypoints/WaypointsTraveler.h"

namespace wh {
namespace {
// The boarding path's nodes: 0 on the platform, 1 at the door, 2 on the bus's floor, 3 inside.
constexpr int kDoorNode = 1;
// Both indices must match the order in which the path's waypoints are added, since
// PassengerReached chooses the stairs clips by them.
constexpr int kFloorNode = 2;
constexpr float kDwellSeconds = 2.5f;
}  // namespace

void PeopleCheckDirector::OnPedestrianKilled(PedestrianAgent& pedestrian) {
  ++killed;
  Log::Info("Pedestrian '{}' was hit", pedestrian.gameObject->name);
}

// The callbacks are set before StartTraveling so that no node is passed unreported. They capture
// this, so the director must live as long as they can be called.
void PeopleCheckDirector::Start() {
  for (Posed& p : posed) {
    if (!p.animator) continue;
    p.animator->Play(p.state);
    p.animator->speed = p.speed;
  }
  if (WaypointsTraveler* t = passenger.Get()) {
    t->onWaypointReached = [this](int node) { PassengerReached(node); };
    t->onEndReached = [this] { PassengerEnded(); };
    if (auto* a = t->GetComponent<Animator>()) a->Play("Walk");
    t->StartTraveling();
  }
}

void PeopleCheckDirector::PassengerReached(int node) {
  WaypointsTraveler* t = passenger.Get();
  Animator* a = t ? t->GetComponent<Animator>() : nullptr;
  if (!a) return;
  const bool boarding = t->Direction == WaypointsTraveler::FORWARD;
  // The step between the door and the floor is taken on the stairs clips.
  const bool onStep = boarding ? node == kDoorNode : node == kFloorNode;
  a->CrossFade(onStep ? (boarding ? "StairsUp" : "StairsDown") : "Walk", 0.1f);
  // Fits the clip to the ground speed: kWalkSpeed suits a figure of scale 1, so a smaller one at
  // the same MoveSpeed has to step faster.
  a->speed = t->MoveSpeed / (PeopleClips::kWalkSpeed * t->transform->LossyScale().y);
}

void PeopleCheckDirector::PassengerEnded() {
  if (WaypointsTraveler* t = passenger.Get()) {
    if (auto* a = t->GetComponent<Animator>()) {
      a->CrossFade(t->Direction == WaypointsTraveler::FORWARD ? "Idle 0" : "Idle 1", 0.2f);
      // PassengerReached left the speed fitted to walking, which would distort the idle clip.
      a->speed = 1.0f;
    }
  }
  // Zero or more means a pause is running. Update counts it down, and once below zero it stays
  // idle until the path's end is reached again.
  dwell_ = kDwellSeconds;
  const bool boarded = passenger && passenger->Direction == WaypointsTraveler::FORWARD;
  Log::Info(boarded ? "PeopleCheck: passenger on board" : "PeopleCheck: passenger off the bus");
}

void PeopleCheckDirector::Update() {
  const float dt = Engine::Current().GetClock().DeltaTime();
  signalClock_ += dt;
  const float cycle = holdSeconds + freeSeconds;
  // Subtracting keeps the overshoot: with the default 14 s cycle, 14.02 becomes 0.02. The nodes
  // are then held until 6 s and free for the other 8.
  if (signalClock_ >= cycle) signalClock_ -= cycle;
  const bool hold = signalClock_ < holdSeconds;
  int crossings = 0;
  for (auto& node : crossingNodes) {
    if (!node) continue;
    node->Stop = hold;
    crossings += node->Ccount;
  }
  if (crossings > crossingsLogged_) {
    crossingsLogged_ = crossings;
    Log::Info("PeopleCheck: {} crossings started", crossings);
  }
  fallClock_ += dt;
  if (faller && fallClock_ > 3.0f) {
    fallClock_ = 0.0f;
    faller->Play("Fall");
  }
  if (dwell_ >= 0.0f) {
    dwell_ -= dt;
    WaypointsTraveler* t = passenger.Get();
    if (dwell_ < 0.0f && t) {
      // Off again the way it came (or back on).
      const bool wasBoarding = t->Direction == WaypointsTraveler::FORWARD;
      const int count = t->GetWaypointsGroup() ? t->GetWaypointsGroup()->NodeCount() : 0;
      // With four nodes, getting off heads from node 3 to node 2, and boarding again from node 0
      // to node 1.
      t->SetMyTravelDirectionAfterStart(
          wasBoarding ? WaypointsTraveler::REVERSE : WaypointsTraveler::FORWARD,
          wasBoarding ? count - 2 : 1);
      // Called by hand for the node the passenger already stands on, to swap the idle clip for
      // Walk and refit its speed. It reads Direction, so it comes after the turn.
      PassengerReached(wasBoarding ? count - 1 : 0);
      t->StartTraveling();
    }
  }
}

}  // namespace wh
