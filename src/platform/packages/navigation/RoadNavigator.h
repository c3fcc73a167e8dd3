// The road navigator: a target point, and a route on the road network from the vehicle to it,
// kept up to date as the vehicle drives and planned again when it leaves the route.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/packages/navigation/RouteKeeper.h"

namespace wh {

class RoadNavigator : public Behaviour {
 public:
  static RoadNavigator* Instance;

  std::shared_ptr<RoadNetwork> network;
  Transform* vehicle = nullptr;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SetTarget(const Vector3& target);
  void ClearTarget();
  bool HasTarget() const { return keeper_ && keeper_->HasTarget(); }
  const RouteKeeper* Keeper() const { return keeper_.get(); }

 private:
  std::unique_ptr<RouteKeeper> keeper_;
  std::optional<Vector3> pendingTarget_;
};

}  // namespace wh
