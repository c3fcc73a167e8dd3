// The city's street surfaces, built from the same road data traffic drives on: asphalt with its
// colliders in a dry and a wet set, lane markings and zebra crossings, junction plates, raised
// pavements with kerbs, roundabout islands, and the pavements' centre lines for walkers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/world/WorldLayout.h"
#include "platform/core/Vector3.h"

namespace wh {

class CityTerrain;
class PhysicMaterial;
class Transform;
struct CityMap;
struct CityRoadShape;

class CityStreets {
 public:
  static constexpr float kRoadLift = 0.05f;
  static constexpr float kPavementWidth = 3.5f;
  static constexpr float kKerbHeight = 0.18f;

  CityStreets(const CityMap& map, const CityTerrain& terrain) : map_(map), terrain_(terrain) {}

  // Asphalt goes under `dry` and `wet` (one mesh each, the same triangles); everything else
  // under `common`. Pavement centre lines are added to `walkways` and the zebra crossings
  // between them to `crossings`.
  void Build(Transform* common, Transform* dry, Transform* wet,
             std::vector<std::vector<Vector3>>& walkways,
             std::vector<WorldCrossing>& crossings) const;

  // The stretch of a road shape between its junction plates, centre line only.
  static std::vector<Vector3> Between(const CityRoadShape& shape, float startCut, float endCut);
  // The part of `path` from `s0` to `s1` metres along it (horizontally).
  static std::vector<Vector3> Slice(const std::vector<Vector3>& path, float s0, float s1);
  static float Length(const std::vector<Vector3>& path);

 private:
  void BuildRoad(const CityRoadShape& shape, Transform* common, Transform* dry, Transform* wet,
                 std::vector<std::vector<Vector3>>& walkways,
                 std::vector<WorldCrossing>& crossings) const;
  // The point `offset` metres to the right of `path` at `s` metres along it, on the pavement.
  Vector3 PavementPoint(const std::vector<Vector3>& path, float s, float offset) const;
  void BuildJunctions(Transform* common, Transform* dry, Transform* wet) const;
  void BuildCorners(const std::string& name, const Vector3& centre, float half, float turn,
                    const float hwAlong[4], Transform* common) const;
  void BuildIslands(Transform* common) const;
  float PlateHalf(int junction) const;
  int RoadsAt(int junction) const;

  const CityMap& map_;
  const CityTerrain& terrain_;
};

}  // namespace wh
