// The minimap's camera and route line: the camera stays over the player at its own height, and
// the line runs along a path planned by a navigation agent that never moves its object, one
// point per corner of the path.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavMeshPath.h"

namespace wh {

class Camera;
class LineRenderer;
class NavMeshAgent;

class MinimapController : public Behaviour {
 public:
  // The vehicles' own area, which a route must not lead through.
  static constexpr const char* kPlayerVehicleArea = "PlayerVehicle";

  Ref<Transform> player;
  Ref<Transform> target;
  Ref<LineRenderer> lineRenderer;
  Ref<NavMeshAgent> navMeshAgent;
  Ref<Camera> minimapCamera;

 protected:
  void Start() override;
  void Update() override;

 private:
  void DrawRoute();

  // Kept between frames so planning each frame reuses its corner storage.
  NavMeshPath path_;
};

}  // namespace wh
