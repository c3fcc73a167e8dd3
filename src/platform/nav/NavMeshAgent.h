// A walker on the navigation mesh: heads for a destination through the crowd, which keeps
// agents apart and steers them round each other. Also plans paths without moving (a minimap's
// route line).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/nav/NavArea.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshPath.h"

namespace wh {

class NavMeshAgent : public Component {
 public:
  // Turning speed in degrees per second while walking.
  float angularSpeed = 360.0f;
  // The agent stops this far before its destination.
  float stoppingDistance = 0.0f;
  bool updatePosition = true;
  bool updateRotation = true;
  uint32_t areaMask = NavAreas::kAll;

  float speed() const { return params_.speed; }
  void SetSpeed(float speed);
  float acceleration() const { return params_.acceleration; }
  void SetAcceleration(float acceleration);
  float radius() const { return params_.radius; }
  void SetRadius(float radius);
  float height() const { return params_.height; }
  void SetHeight(float height);

  // Heads for the mesh point nearest `target`. A target off the mesh is snapped (destination()
  // reads the snapped point); with no mesh near it, a warning is logged and false returned.
  bool SetDestination(const Vector3& target);
  const Vector3& destination() const { return destination_; }
  void ResetPath();
  bool isStopped() const { return stopped_; }
  void SetIsStopped(bool stopped);
  bool hasPath() const { return hasDestination_; }
  bool pathPending() const;
  float remainingDistance() const;
  Vector3 velocity() const;
  bool isOnNavMesh() const { return handle_ >= 0; }
  // Moves the agent at once, without walking; false (and a warning) off the mesh.
  bool Warp(const Vector3& position);
  // The corners from the agent to `target`, without moving.
  bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

  // Called by NavMesh.
  void PlaceOnMesh();
  void DetachFromMesh() { handle_ = -1; }
  void AfterCrowdStep(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Push();
  NavAgentParams params_;
  NavMesh* mesh_ = nullptr;
  int handle_ = -1;
  Vector3 destination_;
  bool hasDestination_ = false;
  bool stopped_ = false;
};

}  // namespace wh
