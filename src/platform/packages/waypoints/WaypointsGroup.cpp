// Waypoint groups: the node list and its authoring operations.
#include "platform/packages/waypoints/WaypointsGroup.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace wh {

// Holds a path's stored nodes and works out where a follower should head. Waking creates the list
// and claims its nodes for this group. NodePosition then picks a child object's place or a stored
// position, and ConstrainedTarget puts the follower's own coordinate in place of the one the
// constraint ignores.
void WaypointsGroup::Awake() {
  GetWaypointChildren(true);
}

std::vector<std::shared_ptr<Waypoint>>& WaypointsGroup::GetWaypointChildren(bool reparent) {
  if (!waypoints) waypoints.emplace();
  if (reparent) {
    for (auto& wp : *waypoints) {
      if (wp) wp->wpGroup = this;
    }
  }
  return *waypoints;
}

void WaypointsGroup::AddWaypoint(std::shared_ptr<Waypoint> wp, int ndx) {
  auto& list = GetWaypointChildren(false);
  if (!wp) return;
  wp->wpGroup = this;
  // The default -1, or an index at or past the end, appends: with 3 nodes, 3 appends while 2
  // inserts before the last.
  if (ndx < 0 || ndx >= static_cast<int>(list.size())) {
    list.push_back(std::move(wp));
  } else {
    list.insert(list.begin() + ndx, std::move(wp));
  }
}

void WaypointsGroup::CreateCustomWapoints() {
  if (!waypoints) return;
  Engine& engine = Engine::Current();
  // Copied first, because detaching a child changes the list being walked.
  std::vector<Transform*> old(transform->Children().begin(), transform->Children().end());
  for (Transform* child : old) {
    child->SetParent(nullptr);
    engine.Destroy(child->gameObject);
  }
  for (size_t i = 0; i < waypoints->size(); ++i) {
    GameObject* child = GameObject::Create(fmt::format("MyWp{}", i), transform);
    const auto& wp = (*waypoints)[i];
    // An empty entry still gets a child, at zero, so child indices keep matching list indices.
    child->transform->SetPosition(wp ? wp->position : Vector3::Zero());
  }
}

Vector3 WaypointsGroup::NodePosition(int index) const {
  if (createCustomWayPoints) {
    if (index >= 0 && index < transform->ChildCount()) {
      return transform->GetChild(index)->Position();
    }
  }
  if (!waypoints || index < 0 || index >= NodeCount() || !(*waypoints)[index]) {
    return transform->Position();
  }
  return (*waypoints)[index]->position;
}

Vector3 WaypointsGroup::ConstrainedTarget(int index, const Vector3& current) const {
  Vector3 node = NodePosition(index);
  if (XYZConstraint == XZ) node.y = current.y;
  if (XYZConstraint == XY) node.z = current.z;
  return node;
}

}  // namespace wh
