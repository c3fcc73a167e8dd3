// What stands on the city's pavements: street lights (a real light on some of them at night,
// glowing heads on all), knockable props (benches, bins, hydrants, cones, signs: trigger mesh
// colliders tagged "Destructable" on the "Prop" layer), and bus stops with their raised
// platform and shelter.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

class CityTerrain;
class GameObject;
class Transform;
struct CityBuilding;
struct CityMap;
struct WorldStop;

enum class CityPropKind { Bench, Bin, Hydrant, Cone, Sign };

class CityFurniture {
 public:
  CityFurniture(const CityMap& map, const CityTerrain& terrain, uint64_t seed, bool night)
      : map_(map), terrain_(terrain), seed_(seed), night_(night) {}

  // Lamp posts under `statics` (to be batched) and their lights under `lights`, kept clear of
  // the stops' bays.
  void BuildStreetLights(Transform* statics, Transform* lights,
                         const std::vector<WorldStop>& stops) const;
  // Props along the pavements, kept clear of the stops' platforms.
  void BuildProps(Transform* parent, const std::vector<WorldStop>& stops) const;
  void BuildStops(Transform* statics, const std::vector<WorldStop>& stops) const;
  // Trees on the verges beyond the pavements, where there is room before the buildings.
  void BuildStreetTrees(Transform* trees, const std::vector<CityBuilding>& buildings,
                        const std::vector<WorldStop>& stops) const;

  // One knockable prop standing at `at`, turned by `yaw`.
  static GameObject* Prop(CityPropKind kind, Transform* parent, const Vector3& at, float yaw);

 private:
  const CityMap& map_;
  const CityTerrain& terrain_;
  uint64_t seed_;
  bool night_;
};

}  // namespace wh
