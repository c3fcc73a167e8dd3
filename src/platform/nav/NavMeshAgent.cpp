// Navigation agents: the crowd's members as components.
#include "platform/nav/NavMeshAgent.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"

namespace wh {

// Represents one crowd member as a component: it keeps the walking parameters, the destination and
// the stopped flag, and passes them to NavMesh under its handle. PlaceOnMesh obtains that handle
// when the agent is enabled, warped or the mesh is rebuilt, and AfterCrowdStep copies the crowd's
// result onto the transform. The destination is stored apart from the crowd's own target, so it
// outlives a stop or a new placement.
void NavMeshAgent::SetSpeed(float speed) {
  params_.speed = speed;
  Push();
}
void NavMeshAgent::SetAcceleration(float acceleration) {
  params_.acceleration = acceleration;
  Push();
}
void NavMeshAgent::SetRadius(float radius) {
  params_.radius = radius;
  Push();
}
void NavMeshAgent::SetHeight(float height) {
  params_.height = height;
  Push();
}
// Off the mesh nothing is sent, but params_ keeps the value and the next PlaceOnMesh passes it to
// AddAgent.
void NavMeshAgent::Push() {
  if (mesh_ && handle_ >= 0) mesh_->UpdateAgent(handle_, params_);
}

void NavMeshAgent::OnEnable() {
  PlaceOnMesh();
}

// The destination is kept, so enabling the agent again resumes the walk.
void NavMeshAgent::OnDisable() {
  if (mesh_ && handle_ >= 0) mesh_->RemoveAgent(handle_);
  handle_ = -1;
}

void NavMeshAgent::PlaceOnMesh() {
  // Gives up the old slot first, or a warp would leave the agent in the crowd twice. After a
  // rebuild the handle is already -1, so nothing is removed from the new crowd.
  if (mesh_ && handle_ >= 0) mesh_->RemoveAgent(handle_);
  handle_ = -1;
  mesh_ = NavMesh::Current();
  if (!mesh_ || !mesh_->IsBuilt()) return;  // placed when the scene's mesh is built
  handle_ = mesh_->AddAgent(this, transform->Position(), params_);
  if (handle_ < 0) {
    Log::Warning("Navigation agent '{}' is not on the navigation mesh", gameObject->name);
    return;
  }
  if (hasDestination_ && !stopped_) mesh_->RequestMove(handle_, destination_);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (handle_ < 0) {
    Log::Warning("Navigation agent '{}' is not on the navigation mesh", gameObject->name);
    return false;
  }
  Vector3 snapped;
  if (!mesh_->RequestMove(handle_, target, &snapped)) {
    Log::Warning("Navigation agent '{}': no walkable place near ({:.1f}, {:.1f}, {:.1f})",
                 gameObject->name, target.x, target.y, target.z);
    return false;
  }
  destination_ = snapped;
  hasDestination_ = true;
  // The request above was needed to find the snapped point; a stopped agent cancels it at once and
  // sets off when SetIsStopped(false) repeats it.
  if (stopped_) mesh_->ResetMove(handle_);
  return true;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  if (mesh_ && handle_ >= 0) mesh_->ResetMove(handle_);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  stopped_ = stopped;
  if (!mesh_ || handle_ < 0) return;
  if (stopped) {
    mesh_->ResetMove(handle_);
  } else if (hasDestination_) {
    mesh_->RequestMove(handle_, destination_);
  }
}

bool NavMeshAgent::pathPending() const {
  return mesh_ && handle_ >= 0 && hasDestination_ && mesh_->AgentState(handle_).pathPending;
}

// Zero also means off the mesh or without a destination, so it does not prove arrival by itself.
float NavMeshAgent::remainingDistance() const {
  if (!mesh_ || handle_ < 0 || !hasDestination_) return 0.0f;
  const NavAgentState state = mesh_->AgentState(handle_);
  // Stopped, arrived or not yet steering: the straight distance is all that is known.
  if (stopped_ || !state.hasTarget) return Vector3::Distance(state.position, destination_);
  return state.remainingDistance;
}

Vector3 NavMeshAgent::velocity() const {
  return mesh_ && handle_ >= 0 ? mesh_->AgentState(handle_).velocity : Vector3::Zero();
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!mesh_ || !mesh_->IsBuilt()) return false;
  NavMeshHit hit;
  if (!mesh_->SamplePosition(position, hit, 2.0f)) {
    Log::Warning("Navigation agent '{}': cannot warp off the navigation mesh", gameObject->name);
    return false;
  }
  // The order matters: PlaceOnMesh reads the transform's position, and would ask for the old
  // destination again if it were not cleared first.
  transform->SetPosition(hit.position);
  hasDestination_ = false;
  PlaceOnMesh();
  return handle_ >= 0;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
  NavMesh* mesh = mesh_ ? mesh_ : NavMesh::Current();
  if (!mesh || !mesh->IsBuilt()) {
    path = {};
    return false;
  }
  return mesh->CalculatePath(transform->Position(), target, path, areaMask);
}

// Runs only for agents in the crowd's list, so the handle is valid here.
void NavMeshAgent::AfterCrowdStep(float dt) {
  const NavAgentState state = mesh_->AgentState(handle_);
  if (updatePosition) transform->SetPosition(state.position);
  const Vector3 flat{state.velocity.x, 0.0f, state.velocity.z};
  // Below a speed of 0.1 (0.01 squared) the agent keeps its facing, as the direction of so small a
  // velocity means little. At 360 degrees per second, a step of 0.02 s turns it by at most 7.2
  // degrees.
  if (updateRotation && flat.SqrMagnitude() > 0.01f) {
    const Quaternion want = Quaternion::LookRotation(flat);
    transform->SetRotation(
        Quaternion::RotateTowards(transform->Rotation(), want, angularSpeed * dt));
  }
  // A pending path has no reliable distance yet, so it cannot count as arrival. The floor of 0.05
  // lets agents with a stopping distance of 0 arrive without hitting the point exactly.
  // hasDestination_ stays set afterwards.
  if (hasDestination_ && !stopped_ && !state.pathPending && state.hasTarget &&
      state.remainingDistance <= std::max(stoppingDistance, 0.05f)) {
    mesh_->ResetMove(handle_);
  }
}

}  // namespace wh
