// Car parks sit in the middle of their lot, parks fill theirs; both keep clear of the streets
// by the same margin the buildings keep.
#include "content/world/city/CityLots.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "content/look/SurfaceMaterials.h"
#include "content/look/Vegetation.h"
#include "content/traffic/ParkedCarLiveries.h"
#include "content/world/city/CityBlocks.h"
#include "content/world/city/CityFurniture.h"
#include "content/world/city/CityGroundGrip.h"
#include "content/world/city/CityMap.h"
#include "content/world/city/CityMeshKit.h"
#include "content/world/city/CityStreets.h"
#include "content/world/city/CityTerrain.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/packages/traffic/TrafficCarBuilder.h"
#include "platform/packages/traffic/TrafficCarKind.h"
#include "platform/packages/traffic/TrafficVehicle.h"
#include "platform/packages/traffic/TrafficVehicleLights.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

constexpr float kLotMargin = 14.0f;
constexpr float kBayWidth = 2.8f;
constexpr float kBayDepth = 5.5f;
constexpr float kTreeSpacing = 16.0f;

void SetLayerRecursive(GameObject* go, int layer) {
  go->layer = layer;
  for (Transform* child : go->transform->Children()) SetLayerRecursive(child->gameObject, layer);
}

// Paints by name and livery: cars that wear the same share one.
using SharedPaints = std::map<std::pair<std::string, const Texture2D*>, std::shared_ptr<Material>>;

// A traffic car made to stand: no simulation, no lamps, no traffic layer (traffic clearing and
// sensing leave it alone), and its paints shared with the other parked cars of its kind and
// livery so the car park batches into a few draws.
void Park(GameObject* car, SharedPaints& shared) {
  if (auto* v = car->GetComponent<TrafficVehicle>()) v->SetEnabled(false);
  if (auto* l = car->GetComponent<TrafficVehicleLights>()) l->SetEnabled(false);
  SetLayerRecursive(car, Engine::Current().GetLayers().NameToLayer("Obstacle"));
  if (Transform* trigger = car->transform->Find("Body/Colliders/FrontTrigger")) {
    trigger->gameObject->SetActive(false);
  }
  std::vector<MeshRenderer*> renderers;
  car->GetComponentsInChildren<MeshRenderer>(renderers);
  for (MeshRenderer* r : renderers) {
    auto m = r->SharedMaterial();
    if (!m) continue;
    auto& first = shared[{m->name, m->mainTexture.get()}];
    if (!first) first = m;
    r->SetSharedMaterial(first);
  }
}

}  // namespace

void CityLots::Build(Transform* statics, Transform* props, Transform* trees) const {
  for (const CityLot& lot : map_.lots) {
    if (lot.use == CityLotUse::CarPark) BuildCarPark(lot, statics);
    if (lot.use == CityLotUse::Park) BuildPark(lot, statics, props, trees);
  }
}

void CityLots::BuildCarPark(const CityLot& lot, Transform* statics) const {
  const uint64_t lotStream =
      0x63617273u ^ static_cast<uint64_t>(static_cast<int64_t>(lot.minX * 7 + lot.minZ));
  Rng rng;
  rng.Seed(seed_, lotStream);
  const float cx = 0.5f * (lot.minX + lot.maxX), cz = 0.5f * (lot.minZ + lot.maxZ);
  const float w = lot.maxX - lot.minX, d = lot.maxZ - lot.minZ;
  GameObject* park = GameObject::Create("Car Park " + lot.name, statics);
  CityMeshKit plate(terrain_), bays(terrain_);
  plate.AddPatch(cx - 0.5f * w, cx + 0.5f * w, cz - 0.5f * d, cz + 0.5f * d, CityStreets::kRoadLift,
                 SurfaceMaterials::TileMetres(Surface::Asphalt), 5.0f);
  plate.Place("Plate", park->transform, SurfaceMaterials::Get(Surface::Asphalt),
              Engine::Current().GetLayers().NameToLayer("Ground"), CityGroundGrip::Asphalt(false));
  SharedPaints shared;
  int index = 0;
  for (int row : {-1, 1}) {
    const float rowZ = cz + row * (0.5f * d - 0.5f * kBayDepth - 2.0f);
    for (float x = cx - 0.5f * w + 3.0f; x + kBayWidth < cx + 0.5f * w - 2.0f; x += kBayWidth) {
      bays.AddRibbon({{x, 0, rowZ - 0.5f * kBayDepth}, {x, 0, rowZ + 0.5f * kBayDepth}}, -0.06f,
                     0.06f, CityStreets::kRoadLift + 0.02f, 2.0f);
      if (rng.Value() < 0.45f) continue;  // an empty bay
      const float bx = x + 0.5f * kBayWidth;
      int kind = rng.Range(0, kTrafficCarKindCount);
      if (TrafficCarKinds()[static_cast<size_t>(kind)].isBike) kind = 0;
      GameObject* car = TrafficCarBuilder::Build(kind, park->transform, index++);
      car->name = "Parked " + car->name;
      Vector3 at{bx, terrain_.HeightAt(bx, rowZ) + CityStreets::kRoadLift, rowZ};
      car->transform->SetPositionAndRotation(
          at, Quaternion::Euler(0.0f, row > 0 ? 0.0f : 180.0f + rng.Range(-4.0f, 4.0f), 0.0f));
      // Its livery from a seed of its own, so the lot's draws of kinds and bays stay as they are.
      ParkedCarLiveries::Dress(*car, (seed_ ^ lotStream) * 1000003u + uint64_t(index));
      Park(car, shared);
    }
  }
  bays.Place("Bays", park->transform, SurfaceMaterials::Get(Surface::LaneMarking),
             Engine::Current().GetLayers().NameToLayer("Ground"));
}

void CityLots::BuildPark(const CityLot& lot, Transform* statics, Transform* props,
                         Transform* trees) const {
  Rng rng;
  rng.Seed(seed_,
           0x7061726bu ^ static_cast<uint64_t>(static_cast<int64_t>(lot.minX * 7 + lot.minZ)));
  GameObject* park = GameObject::Create("Park " + lot.name, statics);
  const float x0 = lot.minX + kLotMargin, x1 = lot.maxX - kLotMargin;
  const float z0 = lot.minZ + kLotMargin, z1 = lot.maxZ - kLotMargin;
  const float cx = 0.5f * (x0 + x1), cz = 0.5f * (z0 + z1);
  // Two crossing paths with benches and bins along them.
  CityMeshKit paths(terrain_);
  paths.AddRibbon({{x0, 0, cz}, {x1, 0, cz}}, -1.5f, 1.5f, 0.04f,
                  SurfaceMaterials::TileMetres(Surface::Gravel));
  paths.AddRibbon({{cx, 0, z0}, {cx, 0, z1}}, -1.5f, 1.5f, 0.045f,
                  SurfaceMaterials::TileMetres(Surface::Gravel));
  paths.Place("Paths", park->transform, SurfaceMaterials::Get(Surface::Gravel),
              Engine::Current().GetLayers().NameToLayer("Ground"));
  for (float t = 0.1f; t < 0.95f; t += 0.2f) {
    for (int axis = 0; axis < 2; ++axis) {
      float x = axis == 0 ? x0 + (x1 - x0) * t : cx + 2.6f;
      float z = axis == 0 ? cz + 2.6f : z0 + (z1 - z0) * t;
      if (std::abs(x - cx) < 6.0f && std::abs(z - cz) < 6.0f) continue;
      CityPropKind kind = rng.Value() < 0.7f ? CityPropKind::Bench : CityPropKind::Bin;
      CityFurniture::Prop(kind, props, {x, terrain_.HeightAt(x, z), z},
                          axis == 0 ? 180.0f : 270.0f);
    }
  }
  // Trees on a jittered grid, clear of the paths; a few bushes between them.
  for (float x = x0 + 4.0f; x < x1 - 4.0f; x += kTreeSpacing) {
    for (float z = z0 + 4.0f; z < z1 - 4.0f; z += kTreeSpacing) {
      float tx = x + rng.Range(-4.0f, 4.0f), tz = z + rng.Range(-4.0f, 4.0f);
      if (std::abs(tx - cx) < 5.0f || std::abs(tz - cz) < 5.0f || rng.Value() < 0.2f) continue;
      float roll = rng.Value();
      TreeKind kind = roll < 0.55f   ? TreeKind::Broadleaf
                      : roll < 0.85f ? TreeKind::Conifer
                                     : TreeKind::Bush;
      Vegetation::PlantTree(trees, {tx, terrain_.HeightAt(tx, tz), tz}, rng.NextUInt(), kind);
    }
  }
}

}  // namespace wh
