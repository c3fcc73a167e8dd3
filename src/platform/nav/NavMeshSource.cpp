// Walkable sources: colliders turned into navigation mesh input.
#include "platform/nav/NavMeshSource.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace wh {
namespace {

// Converts an object's collider into world-space triangles tagged with an area, for the mesh
// build. Collect takes the box collider if there is one and otherwise the mesh collider. A box
// goes through AddBox as eight corners, while a mesh is sorted triangle by triangle into floor and
// obstacle by its slope.
void CollectBox(const BoxCollider& box, NavArea area, NavMeshInput& input) {
  Vector3 corners[8];
  const Vector3 half = box.size() * 0.5f;
  // The bits of i follow the corner order AddBox expects: 5 is binary 101, so +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    const Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                        (i & 4) ? half.z : -half.z};
    corners[i] = box.transform->TransformPoint(box.center() + local);
  }
  input.AddBox(corners, area);
}

void CollectMesh(const MeshCollider& collider, NavArea area, NavMeshInput& input) {
  const CollisionMesh& mesh = *collider.sharedMesh();
  // Floors face up whichever way the mesh was wound; steeper faces are walls.
  const float minUp = std::cos(45.0f * 3.14159265f / 180.0f);
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const Vector3 a = collider.transform->TransformPoint(mesh.vertices[mesh.triangles[t]]);
    Vector3 b = collider.transform->TransformPoint(mesh.vertices[mesh.triangles[t + 1]]);
    Vector3 c = collider.transform->TransformPoint(mesh.vertices[mesh.triangles[t + 2]]);
    Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    // Swapping two corners reverses the normal; only its y is used below, so only y is negated.
    if (n.y < 0.0f) {
      std::swap(b, c);
      n.y = -n.y;
    }
    // The limit is about 0.707: a 30 degree slope has 0.866 and is floor, a 60 degree one has 0.5
    // and is an obstacle.
    input.AddTriangle(a, b, c, n.y >= minUp ? area : NavArea::NotWalkable);
  }
}

}  // namespace

void NavMeshSource::Collect(NavMeshInput& input) const {
  if (const auto* box = GetComponent<BoxCollider>()) {
    CollectBox(*box, area, input);
  } else if (const auto* mesh = GetComponent<MeshCollider>(); mesh && mesh->sharedMesh()) {
    CollectMesh(*mesh, area, input);
  } else {
    Log::Warning("Navigation mesh: '{}' is marked walkable but has no box or mesh collider",
                 gameObject->name);
  }
}

}  // namespace wh
