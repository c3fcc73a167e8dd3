// The waypoint follower: moves its object along a WaypointsGroup's nodes, forward or in
// reverse from a given node, turning smoothly, with events on each node and at the end.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Layers.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/packages/waypoints/WaypointsGroup.h"

namespace wh {

class WaypointsTraveler : public Behaviour {
 public:
  enum TravelDirection { FORWARD = 0, REVERSE = 1 };
  // What happens past the last node: stop there, go round again, or turn back.
  enum class EndBehaviour { Stop, Loop, PingPong };

  float MoveSpeed = 1.5f;        // metres per second
  float RotationSpeed = 360.0f;  // degrees per second
  int StartIndex = 0;
  TravelDirection Direction = FORWARD;
  EndBehaviour EndReached = EndBehaviour::Stop;
  bool AutoStart = false;
  // The follower moves only while set; it clears it itself at the end of a path.
  bool isMoving = false;
  bool destroyOnWaypointReached = false;
  // A node counts as reached this close.
  float ArriveDistance = 0.02f;
  // Keeps the object's feet on whatever lies under it (kerbs, ramps) between the nodes; with
  // the XZ constraint the nodes' heights are then ignored altogether.
  bool StickToGround = false;
  uint32_t GroundLayers = Layers::kDefaultRaycastLayers;

  std::function<void(int nodeIndex)> onWaypointReached;
  std::function<void()> onEndReached;

  void SetWaypointsGroup(WaypointsGroup* group);
  WaypointsGroup* GetWaypointsGroup() const { return group_.Get(); }
  // Back to the pose of the first start, speeds as configured, next node the start node.
  void ResetTraveler();
  // Head next for `nodeIndex`, then go on node by node in `direction`.
  void SetMyTravelDirectionAfterStart(TravelDirection direction, int nodeIndex);
  void StartTraveling();
  void StopTraveling();
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  bool IsPaused() const { return paused_; }
  int NextIndex() const { return next_; }

  void Start() override;
  void Update() override;

 private:
  void Arrive();
  void Turn(const Vector3& towards, float dt);
  Vector3 OnGround(const Vector3& position) const;
  Ref<WaypointsGroup> group_;
  int next_ = 0;
  bool paused_ = false;
  bool poseSaved_ = false;
  Vector3 startPosition_;
  Quaternion startRotation_;
  float configuredMoveSpeed_ = 0.0f;
  float configuredRotationSpeed_ = 0.0f;
  TravelDirection configuredDirection_ = FORWARD;
};

}  // namespace wh
