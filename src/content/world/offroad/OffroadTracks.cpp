/*
 * Lays the drivable surface: a strip for each track, a square plate for each junction, and a table
 * of how the tyres behave on each ground. Everything is built twice, as a dry and a rainy set
 * under one parent, and only the set matching the weather is active. LiftLanes is the separate
 * step that raises the road network onto the same surface, so traffic paths and visible tracks
 * agree in height. The physic materials from OffroadGroundKinds link the two sides, since the
 * colliders and the tyre table both refer to the same shared objects.
 */
#include "content/world/offroad/OffroadTracks.h"

#include <fmt/format.h>

#include <vector>

#include "content/look/SurfaceMaterials.h"
#include "content/look/TyreSurfaceEffects.h"
#include "content/world/offroad/OffroadGround.h"
#include "content/world/offroad/OffroadMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/GroundMaterialManager.h"

namespace wh {
namespace {

// The track surface lies this far above the flattened ground under it, so the two never fight.
constexpr float kTrackLift = 0.04f;
// Each side of the two lanes: a verge of the same surface.
constexpr float kVerge = 0.4f;

std::shared_ptr<PhysicMaterial> Kind(const char* name, float friction) {
  auto m = PhysicMaterial::Create(name);
  m->staticFriction = m->dynamicFriction = friction;
  return m;
}

struct TrackLooks {
  std::shared_ptr<Material> dirt, gravel;
};

// Rain darkens the tracks and gives them a sheen.
std::shared_ptr<Material> Soaked(const std::shared_ptr<Material>& dry, const char* name,
                                 float darken) {
  // Works on a copy, because the dry material is still used by the dry set.
  auto wet = dry->Copy();
  wet->name = name;
  // Blue is cut by a further 5 per cent, which warms the tone: at 0.62, a grey of 0.5 becomes
  // about 0.31 in red and green and 0.29 in blue.
  wet->color = Color(dry->color.r * darken, dry->color.g * darken, dry->color.b * darken * 0.95f);
  wet->SetColor("_SpecColor", Color(0.35f, 0.35f, 0.35f));
  return wet;
}

TrackLooks Looks(bool rainy) {
  // Made once and shared by all tracks. The dry pair must come first, as the wet pair is copied
  // from it.
  static const TrackLooks dry{SurfaceMaterials::Get(Surface::Dirt),
                              SurfaceMaterials::Get(Surface::Gravel)};
  static const TrackLooks wet{Soaked(dry.dirt, "Mud", 0.62f),
                              Soaked(dry.gravel, "Wet gravel", 0.7f)};
  return rainy ? wet : dry;
}

std::shared_ptr<CollisionMesh> CollisionFrom(const Mesh& mesh) {
  auto shape = std::make_shared<CollisionMesh>();
  shape->vertices = mesh.Vertices();
  shape->triangles.assign(mesh.Triangles().begin(), mesh.Triangles().end());
  return shape;
}

void Place(Transform* parent, const std::string& name, std::shared_ptr<Mesh> mesh,
           const std::shared_ptr<Material>& look, const std::shared_ptr<PhysicMaterial>& kind) {
  GameObject* o = GameObject::Create(name, parent);
  auto* collider = o->AddComponent<MeshCollider>();
  // The collision shape has to be taken before the mesh is moved into the filter below, after
  // which the pointer here is empty.
  collider->SetSharedMesh(CollisionFrom(*mesh));
  collider->SetSharedMaterial(kind);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(look);
}

GroundMaterial Entry(std::shared_ptr<PhysicMaterial> kind, float grip, float drag, bool soft) {
  GroundMaterial g;
  g.physicMaterial = std::move(kind);
  g.grip = grip;
  g.drag = drag;
  g.surfaceType = soft ? GroundMaterial::SurfaceType::Soft : GroundMaterial::SurfaceType::Hard;
  return g;
}

// What the tyres feel, dry and after rain.
void AddGroundTable(GameObject* set, bool rainy) {
  // The wet table lists mud and wet gravel in place of dirt and gravel, matching the kinds
  // BuildSet gives the rainy strips. Grass, planks and rock keep their kind in both weathers, so
  // rain shows only in their numbers: grass grip drops from 0.6 to 0.35. The row with a null kind
  // holds the values for any other ground.
  const OffroadGroundKinds& k = OffroadGroundKinds::Get();
  auto* table = set->AddComponent<GroundMaterialManager>();
  if (!rainy) {
    table->groundMaterials = {Entry(k.dirt, 0.85f, 0.3f, true), Entry(k.gravel, 0.75f, 0.45f, true),
                              Entry(k.grass, 0.6f, 0.9f, true), Entry(k.planks, 0.9f, 0.05f, false),
                              Entry(k.rock, 0.8f, 0.1f, false), Entry(nullptr, 0.8f, 0.2f, false)};
  } else {
    table->groundMaterials = {
        Entry(k.mud, 0.45f, 1.0f, true),   Entry(k.wetGravel, 0.55f, 0.6f, true),
        Entry(k.grass, 0.35f, 1.1f, true), Entry(k.planks, 0.5f, 0.05f, false),
        Entry(k.rock, 0.45f, 0.1f, false), Entry(nullptr, 0.5f, 0.2f, false)};
  }
  // Both tables list loose track, loose track, grass, planks, rock, the rest.
  using Ground = TyreSurfaceEffects::Ground;
  const TyreSurfaceEffects fx = TyreSurfaceEffects::For(set->transform);
  const Ground grounds[] = {Ground::Loose, Ground::Loose, Ground::Grass,
                            Ground::Road,  Ground::Road,  Ground::None};
  // Names are matched to rows by position, so a row added or moved in either table needs the same
  // change in `grounds`. All three lists hold six entries now.
  for (size_t i = 0; i < table->groundMaterials.size(); ++i)
    fx.Name(table->groundMaterials[i], grounds[i]);
}

GameObject* BuildSet(Transform* parent, const RoadNetwork& network, const OffroadMap& map,
                     const OffroadGround& ground, bool rainy) {
  const OffroadGroundKinds& k = OffroadGroundKinds::Get();
  const TrackLooks looks = Looks(rainy);
  GameObject* set = GameObject::Create(rainy ? "RainyTracks" : "DryTracks", parent);
  // Forward lanes come first of each pair; the track's centre is half a lane to their left.
  for (int id = 0; id < network.RoadLaneCount(); id += 2) {
    const RoadLane& lane = network.Lane(id);
    std::vector<Vector3> centre;
    for (size_t i = 0; i < lane.points.size(); ++i) {
      // The heading is read at each point's own distance, so the sideways shift follows the bends.
      // This needs `distances` to hold an entry for every point, so lanes must be measured before
      // they get here.
      const Vector3 h = lane.HeadingAt(lane.distances[i]);
      Vector3 c = lane.points[i] - Vector3{h.z, 0.0f, -h.x} * (0.5f * lane.width);
      // The height is sampled again at the shifted centre, since the ground there may differ from
      // that under the lane. The lift is left to RoadStrip, so it is not added twice.
      c.y = ground.SurfaceAt(c.x, c.z);
      centre.push_back(c);
    }
    const bool gravel = map.SurfaceOf(lane.road) == TrackSurface::Gravel;
    const float tile = SurfaceMaterials::TileMetres(gravel ? Surface::Gravel : Surface::Dirt);
    // Two lanes and two verges: with 3.5 m lanes the strip is 7 + 0.8 = 7.8 m wide.
    auto mesh =
        MeshBuilder::RoadStrip(centre, 2.0f * lane.width + 2.0f * kVerge, 1.0f / tile, kTrackLift);
    // The same gravel and rain choice picks the physic kind here and the material below, so look
    // and grip stay in step.
    const auto& kind = gravel ? (rainy ? k.wetGravel : k.gravel) : (rainy ? k.mud : k.dirt);
    Place(set->transform, fmt::format("Track {}", lane.road), std::move(mesh),
          gravel ? looks.gravel : looks.dirt, kind);
  }
  for (const RoadJunction& j : network.Junctions()) {
    // The plate is a square along the world axes, half a metre past the radius on each side: a
    // radius of 6 gives 13 m. Both ends take the height at the junction's middle, so the plate is
    // level and relies on the ground there being flat.
    const float side = 2.0f * j.radius + 1.0f;
    const float y = ground.SurfaceAt(j.position.x, j.position.z);
    std::vector<Vector3> strip{{j.position.x, y, j.position.z - 0.5f * side},
                               {j.position.x, y, j.position.z + 0.5f * side}};
    // Gravel where a gravel track meets it, so a gravel road does not cross a patch of dirt.
    bool gravel = false;
    // One gravel lane among those coming in is enough. A junction with no incoming lanes stays
    // dirt.
    for (int lane : j.incoming) {
      gravel = gravel || map.SurfaceOf(network.Lane(lane).road) == TrackSurface::Gravel;
    }
    const auto& kind = gravel ? (rainy ? k.wetGravel : k.gravel) : (rainy ? k.mud : k.dirt);
    // A hair above the tracks, so where they overlap the plate shows.
    Place(set->transform, fmt::format("Junction {}", j.name),
          MeshBuilder::RoadStrip(strip, side, 0.1f, kTrackLift + 0.01f),
          gravel ? looks.gravel : looks.dirt, kind);
  }
  AddGroundTable(set, rainy);
  return set;
}

}  // namespace

const OffroadGroundKinds& OffroadGroundKinds::Get() {
  // The values are given by position, so their order must be kept. Being static, they are the same
  // objects on every call, which lets colliders made in different places match the rows of the
  // tyre table.
  static const OffroadGroundKinds kinds{Kind("Dirt", 0.7f),       Kind("Gravel", 0.65f),
                                        Kind("Mud", 0.4f),        Kind("WetGravel", 0.5f),
                                        Kind("Grass", 0.55f),     Kind("Planks", 0.7f),
                                        Kind("OffroadRock", 0.7f)};
  return kinds;
}

void OffroadTracks::LiftLanes(RoadNetwork& network, const OffroadGround& ground) {
  for (size_t id = 0; id < network.Lanes().size(); ++id) {
    RoadLane& lane = network.MutableLane(static_cast<int>(id));
    // Uses the same lift as the strips, so lane points lie at the height of the visible track.
    for (Vector3& p : lane.points) p.y = ground.SurfaceAt(p.x, p.z) + kTrackLift;
    // Measured after the heights are set, because lengths along the lane depend on them. The
    // points must not be moved again without another call.
    lane.Measure(RoadNetwork::kLateralAcceleration);
  }
  for (size_t id = 0; id < network.Junctions().size(); ++id) {
    RoadJunction& j = network.MutableJunction(static_cast<int>(id));
    j.position.y = ground.SurfaceAt(j.position.x, j.position.z) + kTrackLift;
  }
}

OffroadTrackSets OffroadTracks::Build(Transform* parent, const RoadNetwork& network,
                                      const OffroadMap& map, const OffroadGround& ground,
                                      bool rainy) {
  OffroadTrackSets sets;
  // Both sets are complete and overlap in place, so exactly one may be active. To change the
  // weather later, switch both flags together.
  sets.dry = BuildSet(parent, network, map, ground, false);
  sets.rainy = BuildSet(parent, network, map, ground, true);
  sets.dry->SetActive(!rainy);
  sets.rainy->SetActive(rainy);
  return sets;
}

}  // namespace wh
