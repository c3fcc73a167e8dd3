// Street lights, props and stops. Lamp posts and stops are plain static geometry for batching;
// props keep their own objects, as a knocked prop is hidden and replaced by a loose copy.
#include "content/world/city/CityFurniture.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "content/environment/RainEffects.h"
#include "content/look/SurfaceMaterials.h"
#include "content/look/Vegetation.h"
#include "content/world/WorldLayout.h"
#include "content/world/city/CityBlocks.h"
#include "content/world/city/CityMap.h"
#include "content/world/city/CityMeshKit.h"
#include "content/world/city/CityStreets.h"
#include "content/world/city/CityTerrain.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// Posts on the left side start half of this further on, so the two sides of a road alternate every
// 20 m.
constexpr float kLampSpacing = 40.0f;
constexpr float kLampHeight = 7.0f;
// No lamp post this near where a bus stands at a stop: the bay's length and a bus's turn out.
constexpr float kLampClearOfBay = 12.0f;
// One lamp in this many carries a real light at night; the rest only glow.
constexpr int kLitEvery = 2;
constexpr float kPropSpacing = 45.0f;
// Street trees: this far apart, this far beyond the pavement, this clear of any building.
constexpr float kTreeSpacing = 26.0f;
constexpr float kVerge = 1.6f;
constexpr float kTreeRoom = 2.0f;

// Props, lamp arms and stops are modelled around their own origin, not on the city's ground, so
// their mesh kits share this one empty terrain.
const CityTerrain& Flat() {
  static const CityTerrain flat({});
  return flat;
}

// Materials are cached by name alone: the colour counts just on the first call with a name, and a
// later call with another colour gets the first material back. Give a new colour a new name.
std::shared_ptr<Material> Paint(Color c, const char* name) {
  static std::map<std::string, std::shared_ptr<Material>> made;
  auto& m = made[name];
  if (!m) m = std::make_shared<Material>(c, name);
  return m;
}

struct PropLook {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<const CollisionMesh> collision;
  std::shared_ptr<Material> material;
};

// A box is given by the middle of its base and its size, so parts stack by adding heights: the
// cone's pieces run from 0 to 0.04, to 0.34, to 0.70 m.
PropLook MakeProp(CityPropKind kind) {
  CityMeshKit kit(Flat());
  std::shared_ptr<Material> look;
  switch (kind) {
    case CityPropKind::Bench:
      kit.AddBox({0, 0.42f, 0}, {1.8f, 0.06f, 0.45f}, 0.0f);
      // The backrest sits on the -z side, so the bench faces its own +z.
      kit.AddBox({0, 0.5f, -0.22f}, {1.8f, 0.4f, 0.05f}, 0.0f);
      for (float x : {-0.8f, 0.8f}) kit.AddBox({x, 0, 0}, {0.06f, 0.42f, 0.4f}, 0.0f);
      look = Paint({0.45f, 0.3f, 0.18f}, "Bench wood");
      break;
    case CityPropKind::Bin:
      kit.AddBox({0, 0, 0}, {0.5f, 0.9f, 0.5f}, 0.0f);
      look = Paint({0.12f, 0.28f, 0.16f}, "Bin green");
      break;
    case CityPropKind::Hydrant:
      kit.AddBox({0, 0, 0}, {0.3f, 0.6f, 0.3f}, 0.0f);
      kit.AddBox({0, 0.6f, 0}, {0.22f, 0.15f, 0.22f}, 0.0f);
      kit.AddBox({0, 0.4f, 0}, {0.5f, 0.1f, 0.12f}, 0.0f);
      look = Paint({0.75f, 0.1f, 0.08f}, "Hydrant red");
      break;
    case CityPropKind::Cone:
      kit.AddBox({0, 0, 0}, {0.4f, 0.04f, 0.4f}, 0.0f);
      kit.AddBox({0, 0.04f, 0}, {0.24f, 0.3f, 0.24f}, 0.0f);
      kit.AddBox({0, 0.34f, 0}, {0.14f, 0.36f, 0.14f}, 45.0f);
      look = Paint({0.95f, 0.4f, 0.05f}, "Cone orange");
      break;
    case CityPropKind::Sign:
      kit.AddBox({0, 0, 0}, {0.07f, 2.2f, 0.07f}, 0.0f);
      kit.AddBox({0, 2.2f, 0.05f}, {0.7f, 0.7f, 0.04f}, 0.0f);
      look = Paint({0.8f, 0.78f, 0.74f}, "Sign");
      break;
  }
  return {kit.ToMesh(), kit.ToCollision(), look};
}

// Builds a kind's look on first use, with a null mesh marking one not yet made, and then shares it
// among all props of that kind. The kind's value is the index here and in the name table in Prop,
// so a new kind needs both enlarged.
const PropLook& LookOf(CityPropKind kind) {
  static std::array<PropLook, 5> looks;
  PropLook& look = looks[static_cast<size_t>(kind)];
  if (!look.mesh) look = MakeProp(kind);
  return look;
}

// For a flat heading: +z (0, 0, 1) gives +x (1, 0, 0). The length is kept, so a unit heading gives
// a unit vector.
Vector3 RightOf(const Vector3& h) {
  return {h.z, 0.0f, -h.x};
}

// Degrees about +y in the sense WorldPose uses: +z gives 0 and +x gives 90.
float YawOf(const Vector3& h) {
  return std::atan2(h.x, h.z) * 57.2957795f;
}

// Walks a road's pavement stretch every `spacing` metres (from `first`), calling `at` with the
// point on the centre line and the unit heading there.
template <typename F>
void Walk(const CityRoadShape& shape, const CityMap& map, float spacing, float first, F at) {
  const auto& junctions = map.roads->Junctions();
  // Stops 3 m short of the junction's radius at both ends, which keeps furniture off the junction.
  const float cutFrom = junctions[static_cast<size_t>(shape.from)].radius + 3.0f;
  const float cutTo = junctions[static_cast<size_t>(shape.to)].radius + 3.0f;
  const std::vector<Vector3> mid = CityStreets::Between(shape, cutFrom, cutTo);
  const float length = CityStreets::Length(mid);
  // Distances count from the trimmed start: over 100 m with spacing 40 and first 5, the points are
  // 5, 45 and 85. A stretch no longer than `first` gets none.
  for (float s = first; s < length; s += spacing) {
    // A half-metre piece supplies both the point and the direction there; if too little road is
    // left to give two points, the walk ends.
    std::vector<Vector3> piece = CityStreets::Slice(mid, s, std::min(length, s + 0.5f));
    if (piece.size() < 2) break;
    Vector3 h = piece[1] - piece[0];
    // Flattened before normalising, so that on a slope sideways offsets keep their full horizontal
    // length.
    h.y = 0.0f;
    at(piece[0], h.Normalized());
  }
}

}  // namespace

GameObject* CityFurniture::Prop(CityPropKind kind, Transform* parent, const Vector3& at,
                                float yaw) {
  static const char* kNames[] = {"Bench", "Bin", "Hydrant", "Cone", "Sign"};
  const PropLook& look = LookOf(kind);
  GameObject* go = GameObject::Create(kNames[static_cast<int>(kind)], parent);
  // Shaped while inactive, so the collider joins the world with its mesh.
  go->SetActive(false);
  go->layer = Engine::Current().GetLayers().NameToLayer("Prop");
  go->tag = "Destructable";
  go->transform->SetPositionAndRotation(at, Quaternion::Euler(0.0f, yaw, 0.0f));
  // Mesh, collision and material are shared with the other props of this kind, so changing one of
  // them in place would change them all.
  go->AddComponent<MeshFilter>()->mesh = look.mesh;
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(look.material);
  // A trigger: the bus drives through and the prop is knocked over rather than stopping it.
  auto* collider = go->AddComponent<MeshCollider>();
  collider->SetSharedMesh(look.collision);
  collider->SetIsTrigger(true);
  go->SetActive(true);
  return go;
}

void CityFurniture::BuildStreetLights(Transform* statics, Transform* lights,
                                      const std::vector<WorldStop>& stops) const {
  static const std::shared_ptr<Mesh> pole = MeshBuilder::Cylinder(0.09f, kLampHeight, 8);
  static const std::shared_ptr<Mesh> arm = [] {
    CityMeshKit kit(Flat());
    // Reaches from the post out to 1.6 m along +z, its top level with the origin.
    kit.AddBox({0, -0.08f, 0.8f}, {0.08f, 0.08f, 1.6f}, 0.0f);
    return kit.ToMesh();
  }();
  static const std::shared_ptr<Mesh> head = MeshBuilder::Box({0.35f, 0.14f, 0.6f});
  auto metal = Paint({0.25f, 0.27f, 0.3f}, "Lamp post");
  // Made anew for each call instead of coming from Paint's cache, so the night emission stays with
  // this build's lamps.
  auto glow = std::make_shared<Material>(Color(1.0f, 0.93f, 0.75f), night_ ? "Lamp glow" : "Lamp");
  if (night_) glow->emissionColor = Color(1.0f, 0.8f, 0.5f);
  GameObject* posts = GameObject::Create("Street Lights", statics);
  int count = 0;
  for (const CityRoadShape& shape : map_.shapes) {
    const float offset = shape.HalfWidth() + 0.6f;
    for (int side : {1, -1}) {
      // One-way roads are lit from the right-hand side alone.
      if (shape.oneway && side < 0) continue;
      Walk(shape, map_, kLampSpacing, side > 0 ? 5.0f : 5.0f + 0.5f * kLampSpacing,
           [&](const Vector3& p, const Vector3& h) {
             Vector3 out = RightOf(h) * static_cast<float>(side);
             Vector3 at = p + out * offset;
             // A post beside a stop's bay would stand a metre from the side of a bus serving it.
             for (const WorldStop& s : stops) {
               // Leaves out this one post and goes on with the walk. It returns before `count`
               // grows, so the alternation of lit lamps runs over the posts really built.
               if (Vector3::Distance(at, s.bus.position) < kLampClearOfBay) return;
             }
             at.y = terrain_.HeightAt(at.x, at.z) + CityStreets::kKerbHeight;
             GameObject* post = GameObject::Create("Lamp", posts->transform);
             // The post's origin is the middle of the pole, so it is raised by half the height,
             // and the children reach the top at +3.5 m. Looking along -out turns +z to the road:
             // the post stands 0.6 m outside the asphalt and its head, 1.5 m along the arm, hangs
             // 0.9 m inside it.
             post->transform->SetPositionAndRotation(at + Vector3{0, 0.5f * kLampHeight, 0},
                                                     Quaternion::LookRotation(-out));
             post->AddComponent<MeshFilter>()->mesh = pole;
             post->AddComponent<MeshRenderer>()->SetSharedMaterial(metal);
             post->AddComponent<BoxCollider>()->SetSize({0.25f, kLampHeight, 0.25f});
             GameObject* a = GameObject::Create("Arm", post->transform);
             a->transform->SetLocalPosition({0, 0.5f * kLampHeight, 0});
             a->AddComponent<MeshFilter>()->mesh = arm;
             a->AddComponent<MeshRenderer>()->SetSharedMaterial(metal);
             GameObject* hd = GameObject::Create("Head", post->transform);
             hd->transform->SetLocalPosition({0, 0.5f * kLampHeight - 0.15f, 1.5f});
             hd->AddComponent<MeshFilter>()->mesh = head;
             hd->AddComponent<MeshRenderer>()->SetSharedMaterial(glow);
             // The count carries on across sides and roads, so lights go to posts 0, 2, 4 and so
             // on in building order.
             if (night_ && count % kLitEvery == 0) {
               GameObject* lamp = GameObject::Create("Street Light", lights);
               // The light hangs under `lights`, not under the post, so it needs the head's world
               // position, read once post and head are placed. 0.3 m down puts it below the head's
               // own underside.
               lamp->transform->SetPosition(hd->transform->Position() - Vector3{0, 0.3f, 0});
               auto* light = lamp->AddComponent<Light>();
               light->type = Light::Type::Point;
               light->color = Color(1.0f, 0.85f, 0.6f);
               light->intensity = 3.0f;
               light->range = 30.0f;
             }
             ++count;
           });
    }
  }
}

void CityFurniture::BuildProps(Transform* parent, const std::vector<WorldStop>& stops) const {
  Rng rng;
  // A random stream of its own: changes to how props are drawn do not move the street trees, which
  // seed theirs separately.
  rng.Seed(seed_, 0x70726f70u);
  GameObject* group = GameObject::Create("Props", parent);
  auto nearStop = [&](const Vector3& p) {
    for (const WorldStop& s : stops) {
      // Measured from the platform's middle; the platform is 14 m long, so this leaves about 5 m
      // free beyond its ends.
      if (Vector3::Distance(p, s.platform) < 12.0f) return true;
    }
    return false;
  };
  for (const CityRoadShape& shape : map_.shapes) {
    // Stands 0.7 m in from the pavement's outer edge, away from the kerb.
    const float offset = shape.HalfWidth() + CityStreets::kPavementWidth - 0.7f;
    for (int side : {1, -1}) {
      if (shape.oneway && side < 0) continue;
      Walk(shape, map_, kPropSpacing, rng.Range(8.0f, 30.0f),
           [&](const Vector3& p, const Vector3& h) {
             Vector3 out = RightOf(h) * static_cast<float>(side);
             Vector3 at = p + out * offset;
             at.y = terrain_.HeightAt(at.x, at.z) + CityStreets::kKerbHeight;
             // Returns before the draws below, so moving a stop can change the kinds of the props
             // that follow, not just those beside it.
             if (nearStop(at)) return;
             float roll = rng.Value();
             // Shares are 35% benches, 30% bins, 20% hydrants and 15% signs; a roll of 0.5, for
             // example, gives a bin. Cones come from the row below alone.
             CityPropKind kind = roll < 0.35f   ? CityPropKind::Bench
                                 : roll < 0.65f ? CityPropKind::Bin
                                 : roll < 0.85f ? CityPropKind::Hydrant
                                                : CityPropKind::Sign;
             // Benches face the road; the rest stand square to it.
             Prop(kind, group->transform, at, YawOf(-out));
             if (rng.Value() < 0.04f) {
               // A short row of cones along the kerb, as if the pavement were being mended.
               for (int c = 1; c <= 4; ++c) {
                 // The four cones stand 3.5, 5, 6.5 and 8 m ahead of the prop, 0.4 m outside the
                 // asphalt, in a straight line along the heading at the prop.
                 Vector3 cone = p + out * (shape.HalfWidth() + 0.4f) + h * (2.0f + 1.5f * c);
                 cone.y = terrain_.HeightAt(cone.x, cone.z) + CityStreets::kKerbHeight;
                 Prop(CityPropKind::Cone, group->transform, cone, 0.0f);
               }
             }
           });
    }
  }
}

// Tries a spot at regular steps behind both pavements and plants where there is room. It needs the
// finished building plan, since trees give way to buildings and not the other way round.
void CityFurniture::BuildStreetTrees(Transform* trees, const std::vector<CityBuilding>& buildings,
                                     const std::vector<WorldStop>& stops) const {
  Rng rng;
  rng.Seed(seed_, 0x74726565u);
  auto roomy = [&](const Vector3& p) {
    for (const CityBuilding& b : buildings) {
      if (b.Contains(p.x, p.z, kTreeRoom)) return false;
    }
    for (const CityLot& lot : map_.lots) {
      if (lot.Contains(p.x, p.z)) return false;
    }
    for (const WorldStop& s : stops) {
      if (Vector3::Distance(p, s.platform) < 12.0f) return false;
    }
    return true;
  };
  for (const CityRoadShape& shape : map_.shapes) {
    if (shape.oneway) continue;
    // Just beyond the pavement, so the height below takes the bare ground without the kerb's rise.
    const float offset = shape.HalfWidth() + CityStreets::kPavementWidth + kVerge;
    for (int side : {1, -1}) {
      Walk(shape, map_, kTreeSpacing, rng.Range(6.0f, 18.0f),
           [&](const Vector3& p, const Vector3& h) {
             Vector3 at = p + RightOf(h) * (static_cast<float>(side) * offset);
             // A refused spot draws no tree seed, so a change in buildings, lots or stops can also
             // alter the look of trees planted later.
             if (!roomy(at)) return;
             at.y = terrain_.HeightAt(at.x, at.z);
             Vegetation::PlantTree(trees, at, rng.NextUInt(), TreeKind::Broadleaf);
           });
    }
  }
}

void CityFurniture::BuildStops(Transform* statics, const std::vector<WorldStop>& stops) const {
  auto concrete = Paint({0.7f, 0.69f, 0.66f}, "Platform");
  auto frame = Paint({0.2f, 0.32f, 0.5f}, "Shelter frame");
  GameObject* group = GameObject::Create("Stops", statics);
  for (const WorldStop& stop : stops) {
    const float yaw = stop.bus.yaw;
    GameObject* go = GameObject::Create("Stop " + stop.name, group->transform);
    Vector3 base = stop.platform;
    // Sunk 2 cm into the pavement so that no gap shows beneath; the 0.17 m platform then rises
    // 0.15 m above it.
    base.y = terrain_.HeightAt(base.x, base.z) + CityStreets::kKerbHeight - 0.02f;
    go->transform->SetPositionAndRotation(base, Quaternion::Euler(0.0f, yaw, 0.0f));
    // Local frame: +z along the road, +x away from it.
    CityMeshKit platform(Flat()), shelter(Flat());
    platform.AddBox({0.2f, 0, 0}, {2.6f, 0.17f, 14.0f}, 0.0f);
    for (float z : {-1.8f, 1.8f}) {
      // Posts stand at platform-top height, 0.17 m, and end at 2.57 m, where the roof slab begins.
      // Changing one height means changing the other.
      for (float x : {1.0f, 2.3f}) shelter.AddBox({x, 0.17f, z}, {0.08f, 2.4f, 0.08f}, 0.0f);
    }
    shelter.AddBox({1.65f, 2.57f, 0}, {1.7f, 0.08f, 4.0f}, 0.0f);
    shelter.AddBox({2.3f, 0.6f, 0}, {0.04f, 1.8f, 3.6f}, 0.0f);
    shelter.AddBox({1.9f, 0.6f, 0}, {0.4f, 0.05f, 3.0f}, 0.0f);
    // The stop's pole near the front end as the bus heads; it ends at 2.77 m, where its plate
    // starts.
    shelter.AddBox({0.6f, 0.17f, 6.5f}, {0.07f, 2.6f, 0.07f}, 0.0f);
    shelter.AddBox({0.6f, 2.77f, 6.5f}, {0.05f, 0.5f, 0.6f}, 0.0f);
    GameObject* p = platform.Place("Platform", go->transform, concrete, 0);
    p->AddComponent<BoxCollider>()->SetSize({2.6f, 0.17f, 14.0f});
    // The box mesh is placed by its base and the collider by its middle, hence 0.085, half of
    // 0.17. Size and offset repeat the platform box above and must change with it.
    p->GetComponent<BoxCollider>()->SetCenter({0.2f, 0.085f, 0.0f});
    shelter.Place("Shelter", go->transform, frame, 0);
    // The x and z values and the 1.7 by 4.0 m extent repeat the shelter roof's, so a moved or
    // resized roof needs its rain cover changed too.
    BuildRainCover(go->transform, {1.65f, 1.4f, 0.0f}, {1.7f, 2.5f, 4.0f});
  }
}

}  // namespace wh
