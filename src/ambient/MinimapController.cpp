/*
 * Start empties the line and sets the agent up for planning; each Update then moves the camera and
 * redraws the route from a freshly calculated path. A missing reference leaves out the step that
 * needs it.
 */
#include "ambient/MinimapController.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

namespace wh {

void MinimapController::Start() {
  if (LineRenderer* line = lineRenderer.Get()) line->SetPositionCount(0);
  NavMeshAgent* agent = navMeshAgent.Get();
  if (!agent) return;
  // The agent only plans; the player's own object is moved by its vehicle.
  agent->updatePosition = false;
  agent->updateRotation = false;
  agent->SetIsStopped(true);
  // A negative index means no such area, and shifting by it would be undefined, so the mask then
  // stays as it is. An area index of 3 clears bit 3, value 8.
  if (const int area = NavAreas::FromName(kPlayerVehicleArea); area >= 0)
    agent->areaMask &= ~(1u << static_cast<uint32_t>(area));
}

void MinimapController::Update() {
  const Transform* follow = player.Get();
  if (Camera* camera = minimapCamera.Get(); camera && follow) {
    const Vector3 at = follow->Position();
    Transform* t = camera->transform;
    t->SetPosition({at.x, t->Position().y, at.z});
  }
  DrawRoute();
}

void MinimapController::DrawRoute() {
  NavMeshAgent* agent = navMeshAgent.Get();
  LineRenderer* line = lineRenderer.Get();
  const Transform* goal = target.Get();
  if (!agent || !line || !goal) return;
  // A failed plan empties the corners, so the line drops to zero points instead of showing the
  // previous route.
  if (!agent->CalculatePath(goal->Position(), path_)) path_.corners.clear();
  const int count = static_cast<int>(path_.corners.size());
  line->SetPositionCount(count);
  for (int i = 0; i < count; ++i) line->SetPosition(i, path_.corners[static_cast<size_t>(i)]);
}

}  // namespace wh
