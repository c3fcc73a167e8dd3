// Waypoint following: node to node at a steady speed, turning towards the way ahead.
#include "platform/packages/waypoints/WaypointsTraveler.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace wh {

// Moves an object along a group's nodes, a step each update. Start saves the pose and settings
// that ResetTraveler restores. Update heads for next_, and Arrive, once the target is close
// enough, moves next_ on or ends the path. StopTraveling also rewinds next_ to StartIndex, while
// pausing keeps it.
void WaypointsTraveler::SetWaypointsGroup(WaypointsGroup* group) {
  group_ = group;
}

void WaypointsTraveler::Start() {
  startPosition_ = transform->Position();
  startRotation_ = transform->Rotation();
  poseSaved_ = true;
  configuredMoveSpeed_ = MoveSpeed;
  configuredRotationSpeed_ = RotationSpeed;
  configuredDirection_ = Direction;
  // Overwrites a node chosen earlier, so SetMyTravelDirectionAfterStart has to come after Start.
  next_ = StartIndex;
  if (AutoStart) StartTraveling();
}

void WaypointsTraveler::ResetTraveler() {
  // Before Start there is no saved pose to go back to, and only the node and the pause are reset.
  if (poseSaved_) {
    transform->SetPositionAndRotation(startPosition_, startRotation_);
    MoveSpeed = configuredMoveSpeed_;
    RotationSpeed = configuredRotationSpeed_;
    Direction = configuredDirection_;
  }
  next_ = StartIndex;
  paused_ = false;
}

void WaypointsTraveler::SetMyTravelDirectionAfterStart(TravelDirection direction, int nodeIndex) {
  Direction = direction;
  next_ = nodeIndex;
}

void WaypointsTraveler::StartTraveling() {
  isMoving = true;
  paused_ = false;
}

void WaypointsTraveler::StopTraveling() {
  isMoving = false;
  paused_ = false;
  next_ = StartIndex;
}

void WaypointsTraveler::Update() {
  WaypointsGroup* group = group_.Get();
  if (!isMoving || paused_ || !group || group->NodeCount() == 0) return;
  const float dt = Engine::Current().GetClock().DeltaTime();
  // An index outside the path begins again at the end the direction starts from: with 4 nodes, 0
  // forward or 3 in reverse.
  if (next_ < 0 || next_ >= group->NodeCount())
    next_ = Direction == FORWARD ? 0 : group->NodeCount() - 1;
  const Vector3 here = transform->Position();
  const Vector3 target = group->ConstrainedTarget(next_, here);
  Vector3 moved = Vector3::MoveTowards(here, target, MoveSpeed * dt);
  if (StickToGround) moved = OnGround(moved);
  transform->SetPosition(moved);
  Turn(target - here, dt);
  if (Vector3::Distance(moved, target) <= ArriveDistance) Arrive();
}

Vector3 WaypointsTraveler::OnGround(const Vector3& position) const {
  // From a little above the feet, so that a step up is found as well as a step down.
  constexpr float kReachUp = 0.5f;
  constexpr float kReachDown = 2.0f;
  RaycastHit hit;
  if (Physics::Raycast(position + Vector3{0.0f, kReachUp, 0.0f}, Vector3::Down(), hit,
                       kReachUp + kReachDown, GroundLayers, QueryTriggerInteraction::Ignore)) {
    return {position.x, hit.point.y, position.z};
  }
  return position;
}

void WaypointsTraveler::Turn(const Vector3& towards, float dt) {
  const Vector3 flat{towards.x, 0.0f, towards.z};
  // A target straight above or below gives no heading to look along, so the rotation stays.
  if (flat.SqrMagnitude() < 1e-6f) return;
  transform->SetRotation(Quaternion::RotateTowards(
      transform->Rotation(), Quaternion::LookRotation(flat), RotationSpeed * dt));
}

void WaypointsTraveler::Arrive() {
  const int reached = next_;
  // Runs before the step is chosen, so a Direction set by the handler already applies to it.
  if (onWaypointReached) onWaypointReached(reached);
  const int count = group_->NodeCount();
  const int step = Direction == FORWARD ? 1 : -1;
  next_ = reached + step;
  if (next_ >= 0 && next_ < count) return;
  switch (EndReached) {
    case EndBehaviour::Loop:
      next_ = Direction == FORWARD ? 0 : count - 1;
      return;
    case EndBehaviour::PingPong:
      Direction = Direction == FORWARD ? REVERSE : FORWARD;
      // With 4 nodes, arriving at 3 going forward turns back to 2; a single node stays its own
      // target.
      next_ = count > 1 ? reached - step : reached;
      return;
    case EndBehaviour::Stop:
      break;
  }
  next_ = reached;
  // Cleared before the handler runs, so that the handler can start the next trip.
  isMoving = false;
  if (onEndReached) onEndReached();
  if (destroyOnWaypointReached) Engine::Current().Destroy(gameObject);
}

}  // namespace wh
