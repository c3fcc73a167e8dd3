// The city's ground height, the lanes lifted onto it and the grass tiles under everything.
#include "content/world/city/CityTerrain.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/look/SurfaceMaterials.h"
#include "content/world/city/CityGroundGrip.h"
#include "content/world/city/CityMeshKit.h"
#include "platform/core/Engine.h"
#include "platform/packages/roads/RoadNetwork.h"

namespace wh {
namespace {

// Lanes over a hill get a point at least this often.
constexpr float kLaneStep = 6.0f;
// How far the fields outside the wall reach.
constexpr float kApron = 1500.0f;

}  // namespace

// Each hill adds a raised cosine: full height at its centre, half of it at half the radius, and
// nothing, with no slope, at the rim, so it meets the flat without a crease. Overlapping hills add
// up, and a point outside them all gets exactly 0, which LiftNetwork takes as flat.
float CityTerrain::HeightAt(float x, float z) const {
  float y = 0.0f;
  for (const CityHill& h : hills_) {
    float d = std::hypot(x - h.x, z - h.z);
    // The strict test also keeps a hill of zero radius from dividing by zero.
    if (d < h.radius) y += h.height * 0.5f * (1.0f + std::cos(3.14159265f * d / h.radius));
  }
  return y;
}

void CityTerrain::LiftNetwork(RoadNetwork& network) const {
  for (size_t j = 0; j < network.Junctions().size(); ++j) {
    RoadJunction& junction = network.MutableJunction(static_cast<int>(j));
    junction.position.y = HeightAt(junction.position.x, junction.position.z);
  }
  for (size_t id = 0; id < network.Lanes().size(); ++id) {
    RoadLane& lane = network.MutableLane(static_cast<int>(id));
    bool hilly = false;
    for (float s = 0.0f; s <= lane.Length() && !hilly; s += kLaneStep) {
      Vector3 p = lane.PointAt(s);
      hilly = HeightAt(p.x, p.z) > 0.0f;
    }
    if (!hilly) continue;
    std::vector<Vector3> points;
    for (size_t i = 0; i + 1 < lane.points.size(); ++i) {
      const Vector3 a = lane.points[i], b = lane.points[i + 1];
      // A 20 m stretch gives ceil(3.33) = 4 pieces of 5 m; the minimum of 1 keeps the start of a
      // stretch whose two ends coincide.
      int n = std::max(1, static_cast<int>(std::ceil(Vector3::Distance(a, b) / kLaneStep)));
      if (lane.IsConnector()) n = 1;  // already finely bent
      // Each piece adds just its start, so shared points are not doubled; the lane's last point is
      // added after the loop.
      for (int k = 0; k < n; ++k) {
        points.push_back(Vector3::LerpUnclamped(a, b, static_cast<float>(k) / n));
      }
    }
    points.push_back(lane.points.back());
    for (Vector3& p : points) p.y = HeightAt(p.x, p.z);
    lane.points = std::move(points);
    // Has to follow the new points, since the added heights change the distances along the lane.
    lane.Measure(RoadNetwork::kLateralAcceleration);
  }
}

void CityTerrain::BuildGround(Transform* parent, float minX, float maxX, float minZ, float maxZ,
                              float tile) const {
  GameObject* ground = GameObject::Create("Ground", parent);
  const int layer = Engine::Current().GetLayers().NameToLayer("Ground");
  ground->layer = layer;
  // Rounding up and then dividing the span evenly fills the area exactly: 250 m with 100 m tiles
  // gives 3 tiles of 83.3 m.
  const int nx = std::max(1, static_cast<int>(std::ceil((maxX - minX) / tile)));
  const int nz = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / tile)));
  const float sx = (maxX - minX) / static_cast<float>(nx);
  const float sz = (maxZ - minZ) / static_cast<float>(nz);
  for (int j = 0; j < nz; ++j) {
    for (int i = 0; i < nx; ++i) {
      CityMeshKit kit(*this);
      float x0 = minX + sx * static_cast<float>(i), z0 = minZ + sz * static_cast<float>(j);
      kit.AddPatch(x0, x0 + sx, z0, z0 + sz, 0.0f, SurfaceMaterials::TileMetres(Surface::Grass));
      kit.Place(fmt::format("Tile {} {}", i, j).c_str(), ground->transform,
                SurfaceMaterials::Get(Surface::Grass), layer, CityGroundGrip::Grass());
    }
  }
  // Fields beyond the wall to the horizon, to be seen and never reached: no collider.
  CityMeshKit apron(*this);
  const float far = kApron;
  // The first two strips take in the corners and the last two fill just the sides between them, so
  // the fields do not overlap.
  apron.AddPatch(minX - far, maxX + far, maxZ, maxZ + far, 0.0f, 8.0f, far);
  apron.AddPatch(minX - far, maxX + far, minZ - far, minZ, 0.0f, 8.0f, far);
  apron.AddPatch(minX - far, minX, minZ, maxZ, 0.0f, 8.0f, far);
  apron.AddPatch(maxX, maxX + far, minZ, maxZ, 0.0f, 8.0f, far);
  apron.Place("Fields", ground->transform, SurfaceMaterials::Get(Surface::Grass), layer);
}

}  // namespace wh
