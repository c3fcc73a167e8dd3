// The blocks given over to lots: parks (trees, benches, bins and lamps on the grass) and car
// parks (an asphalt plate with bays and rows of parked cars that stand still and block the bus).
#pragma once

#include <cstdint>

namespace wh {

class CityTerrain;
class Transform;
struct CityMap;
struct CityLot;

class CityLots {
 public:
  CityLots(const CityMap& map, const CityTerrain& terrain, uint64_t seed)
      : map_(map), terrain_(terrain), seed_(seed) {}

  // Static parts under `statics` (batched), knockable props under `props`, trees under `trees`
  // (drawn as instances with far stand-ins, so never batched).
  void Build(Transform* statics, Transform* props, Transform* trees) const;

 private:
  void BuildCarPark(const CityLot& lot, Transform* statics) const;
  void BuildPark(const CityLot& lot, Transform* statics, Transform* props, Transform* trees) const;

  const CityMap& map_;
  const CityTerrain& terrain_;
  uint64_t seed_;
};

}  // namespace wh
