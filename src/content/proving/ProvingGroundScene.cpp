// Layout (metres, y up, z forward): the start and straight run up x = 0; the banked half circle
// at the far end leads to the east leg at x = 80 with the slalom, and a flat half circle brings
// the lap back. West of the straight lie an asphalt pad with the ramp and a gravel patch;
// everything else is grass. The field is cut into 40 m tiles so that casts stay precise.
#include "content/proving/ProvingGroundScene.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <vector>

#include "camera/LayValDriving.h"
#include "camera/Torv_Camera.h"
#include "content/camera/CameraRig.h"
#include "content/environment/WeatherLook.h"
#include "content/look/TyreSurfaceEffects.h"
#include "content/proving/ProvingBus.h"
#include "content/proving/ProvingCourse.h"
#include "content/proving/ProvingGroundController.h"
#include "content/ui/UiFactory.h"
#include "content/vehicles/DrivingPanel.h"
#include "content/vehicles/GroundEdge.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneBuild.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Text.h"
#include "state/MainMenuManager.h"
#include "vehicle/GroundMaterialManager.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

using C = ProvingCourse;
// Tile side in metres. Tile indices count from the origin, so index -3 covers -120 to -80.
constexpr float kTile = 40.0f;

// One set serves the whole build: the same material objects go on the colliders and into both
// ground tables. The members are created before the constructor body runs, so it can set their
// friction at once. They are shared, so the colliders keep them after this struct goes out of
// scope.
struct Surfaces {
  std::shared_ptr<PhysicMaterial> asphalt = PhysicMaterial::Create("Asphalt");
  std::shared_ptr<PhysicMaterial> grass = PhysicMaterial::Create("Grass");
  std::shared_ptr<PhysicMaterial> gravel = PhysicMaterial::Create("Gravel");
  std::shared_ptr<PhysicMaterial> kerb = PhysicMaterial::Create("Kerb");
  Surfaces() {
    asphalt->dynamicFriction = asphalt->staticFriction = 0.9f;
    grass->dynamicFriction = grass->staticFriction = 0.45f;
    gravel->dynamicFriction = gravel->staticFriction = 0.6f;
    kerb->dynamicFriction = kerb->staticFriction = 0.8f;
  }
};

// Materials shared by the whole scene; changing one after the build changes every piece that uses
// it.
struct Look {
  std::shared_ptr<Material> asphalt, grass, gravel, marking, red, white, cone, post, lampHead;
};

// With spec at 0 the material keeps its own specular colour, so the property is written just for
// shiny surfaces.
std::shared_ptr<Material> Lit(const Color& c, const char* name, float spec = 0.0f) {
  auto m = std::make_shared<Material>(c, name);
  if (spec > 0.0f) m->SetColor("_SpecColor", Color(spec, spec, spec));
  return m;
}

// Position and angles are in world space even under a parent, so callers pass absolute places. The
// slalom's cone bands rely on this. The object gets no collider.
GameObject* Visual(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material, const Vector3& position,
                   const Vector3& euler = Vector3::Zero()) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetPosition(position);
  go->transform->SetEulerAngles(euler);
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return go;
}

// A box that is seen and collides.
GameObject* Block(const std::string& name, Transform* parent, const Vector3& size,
                  std::shared_ptr<Material> material, const Vector3& position,
                  const Vector3& euler = Vector3::Zero(),
                  std::shared_ptr<PhysicMaterial> surface = nullptr) {
  GameObject* go =
      Visual(name, parent, MeshBuilder::Box(size), std::move(material), position, euler);
  auto* box = go->AddComponent<BoxCollider>();
  // The collider takes the size the mesh was built with, so what is seen and what is hit agree.
  // Without a surface, as for the buildings, no physic material is set.
  box->SetSize(size);
  if (surface) box->SetSharedMaterial(std::move(surface));
  return go;
}

// A ground tile: its top face at y = 0.
void Tile(Transform* parent, int ix, int iz, std::shared_ptr<Material> look,
          std::shared_ptr<PhysicMaterial> surface, const char* kind) {
  // The centre is half a tile in from the corner: ix = -3 gives x = -100.
  const Vector3 centre{(ix + 0.5f) * kTile, 0.0f, (iz + 0.5f) * kTile};
  GameObject* go = GameObject::Create(fmt::format("{} {},{}", kind, ix, iz), parent);
  go->transform->SetPosition(centre);
  if (look) {
    go->AddComponent<MeshFilter>()->mesh = MeshBuilder::Plane(kTile, kTile, 1, kTile / 4.0f);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(look));
    // A tile with its own look is raised 1 cm, so that its plane does not lie in the grass plane
    // at y = 0 and flicker against it.
    go->transform->SetPosition(centre + Vector3(0.0f, 0.01f, 0.0f));
  }
  auto* box = go->AddComponent<BoxCollider>();
  // The collider makes up for that raise. With a look, 0.01 - 0.26 + 0.25 = 0; without one, -0.25
  // + 0.25 = 0. Wheels therefore meet no step between kinds of ground.
  box->SetCenter({0.0f, look ? -0.26f : -0.25f, 0.0f});
  box->SetSize({kTile, 0.5f, kTile});
  box->SetSharedMaterial(std::move(surface));
}

// A road piece seen and collided with as one triangle mesh.
GameObject* Road(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                 const Look& look, const Surfaces& s) {
  GameObject* go = GameObject::Create(name, parent);
  auto collision = std::make_shared<CollisionMesh>();
  // Vertices and triangles are copied before the mesh is moved into the filter below, since the
  // pointer is empty after that. The collision has the shape the mesh has now, so any reshaping
  // must be done before this call.
  collision->vertices = mesh->Vertices();
  for (uint32_t i : mesh->Triangles()) collision->triangles.push_back(static_cast<int>(i));
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(look.asphalt);
  auto* collider = go->AddComponent<MeshCollider>();
  collider->SetSharedMesh(std::move(collision));
  collider->SetSharedMaterial(s.asphalt);
  return go;
}

// Both ends are included, unlike the course's own helpers, because a strip needs its last point.
// From z = -2 to 400 with a step of 20 this gives 21 pieces of about 19.1 m.
std::vector<Vector3> Line(const Vector3& a, const Vector3& b, float step) {
  std::vector<Vector3> out;
  const int n = std::max(1, static_cast<int>(std::ceil(Vector3::Distance(a, b) / step)));
  for (int i = 0; i <= n; ++i) out.push_back(Vector3::Lerp(a, b, static_cast<float>(i) / n));
  return out;
}

// Builds the four road pieces, the kerbs and the paint. Both straight pieces begin at z = -2, so
// they overlap the flat turn by 2 m and leave no gap at the joint.
void BuildRoads(Transform* root, const Look& look, const Surfaces& s) {
  GameObject* roads = GameObject::Create("Roads", root);
  Transform* r = roads->transform;
  const float w = C::kRoadWidth, lift = C::kRoadLift, R = C::kTurnRadius;
  Road("Straight", r,
       MeshBuilder::RoadStrip(Line({0, 0, -2}, {0, 0, C::kStraightEndZ}, 20), w, 0.1f, lift), look,
       s);
  Road("EastLeg", r,
       MeshBuilder::RoadStrip(Line({C::kEastX, 0, C::kStraightEndZ}, {C::kEastX, 0, -2}, 20), w,
                              0.1f, lift),
       look, s);

  // The far turn is banked: its outer edge rises to the bank angle and back, easing in and
  // out over the first and last quarter of the turn.
  std::vector<Vector3> arc;
  // The arc leaves out its end point, so it is added by hand to close the strip against the east
  // leg. At 3 m steps the half circle has 42 pieces, which makes 43 points.
  C::AppendArc(arc, R, C::kStraightEndZ, Mathf::kPi, 0.0f, 3.0f);
  arc.push_back({C::kEastX, 0, C::kStraightEndZ});
  std::shared_ptr<Mesh> banked = MeshBuilder::RoadStrip(arc, w, 0.1f, lift);
  std::vector<Vector3> v = banked->Vertices();
  // Height of the outer edge at full bank: 10 m * sin(10 degrees) is about 1.74 m.
  const float rise = w * std::sin(C::kBankDegrees * Mathf::kDeg2Rad);
  const Vector3 centre{R, 0.0f, C::kStraightEndZ};
  // The loop relies on the strip holding two vertices, one per edge, for each centre point and in
  // the same order. A change in that layout would raise the wrong vertices.
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    const float t = static_cast<float>(i / 2) / static_cast<float>(arc.size() - 1);
    // At t = 0.125 the scaled value is 0.5 and the edge is at half height, about 0.87 m. Mid-turn
    // the scaled value reaches 2, so this needs SmoothStep to hold at 1 for larger inputs.
    const float ease = Mathf::SmoothStep(0, 1, std::min(t, 1.0f - t) * 4.0f);
    // The outer vertex is the one farther from the turn's centre, so the order of left and right
    // in the strip does not matter. The inner edge keeps its height.
    const bool firstOuter = Vector3::Distance(v[i], centre) > Vector3::Distance(v[i + 1], centre);
    v[firstOuter ? i : i + 1].y += rise * ease;
  }
  // The changed vertices go back before normals and bounds are worked out from them, and before
  // Road copies them for collision, so the bus feels the bank it sees.
  banked->SetVertices(v);
  banked->RecalculateNormals();
  banked->RecalculateBounds();
  Road("BankedTurn", r, banked, look, s);

  // From 0 to -pi the arc leaves the east leg at (80, 0), passes (40, -40) and ends at (0, 0),
  // which is again added by hand.
  std::vector<Vector3> near;
  C::AppendArc(near, R, 0.0f, 0.0f, -Mathf::kPi, 3.0f);
  near.push_back({0, 0, 0});
  Road("FlatTurn", r, MeshBuilder::RoadStrip(near, w, 0.1f, lift), look, s);

  // Kerbs inside both turns, red and white.
  GameObject* kerbs = GameObject::Create("Kerbs", r);
  // Radius of the kerb's middle, 34.65 m. At 0.6 m wide a kerb spans 34.35 to 34.95 m, just inside
  // the road's inner edge at 35 m.
  const float kr = R - w / 2 - 0.35f;
  int n = 0;
  for (float cz : {C::kStraightEndZ, 0.0f}) {
    // The far turn bulges towards +z and the near one towards -z; the sign mirrors both the place
    // and the yaw.
    const float sign = cz > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 36; ++i) {
      // The half step puts the angle at the middle of a block. With 36 blocks to a half circle the
      // first sits at 2.5 degrees, and the block length of about 3.02 m is the arc that one
      // covers.
      const float a = Mathf::kPi * (i + 0.5f) / 36.0f;
      const Vector3 at{R + kr * std::cos(a), 0.07f, cz + sign * kr * std::sin(a)};
      // Blocks are long in z, which is the tangent at angle 0, so the yaw there is 0. A quarter of
      // the way round the circle it is 90 degrees either way, along x.
      const float yaw = -sign * a * Mathf::kRad2Deg;
      // Centred at 0.07 m and 0.14 m high, a kerb stands on y = 0. The same height fits the banked
      // turn because its inner edge is not raised.
      Block(fmt::format("Kerb {}", ++n), kerbs->transform, {0.6f, 0.14f, kr * Mathf::kPi / 36.0f},
            i % 2 ? look.white : look.red, at, {0.0f, yaw, 0.0f}, s.kerb);
    }
  }

  // Markings: centre dashes, the braking zone's boards and bars, the start line.
  GameObject* marks = GameObject::Create("Markings", r);
  // One mesh is shared by all the dashes.
  auto dash = MeshBuilder::Box({0.15f, 0.02f, 3.0f});
  for (float z = 12.0f; z < C::kStraightEndZ - 10.0f; z += 12.0f) {
    // Dashes at z 252 to 336 are left out on both roads, since one loop paints the straight and
    // the east leg together.
    if (z > C::kBrakingZoneStartZ && z < C::kBrakingZoneEndZ) continue;
    // Half the dash's thickness is added to the road's height, so its underside lies on the road:
    // centre 0.04 m, underside 0.03 m.
    Visual("Dash", marks->transform, dash, look.marking, {0.0f, lift + 0.01f, z});
    Visual("Dash", marks->transform, dash, look.marking, {C::kEastX, lift + 0.01f, z});
  }
  // The line is 6 m ahead of the spawn point, at z = 14.
  Visual("StartLine", marks->transform, MeshBuilder::Box({w, 0.02f, 0.5f}), look.white,
         {0.0f, lift + 0.01f, C::kStartZ + 6.0f});
}

// Paints and signs the stretch that the demo's stop is judged by, from the same course constants.
// Everything here is a visual without a collider, so the bus can pass through the boards.
void BuildBrakingZone(Transform* course, const Look& look) {
  GameObject* zone = GameObject::Create("BrakingZone", course);
  Transform* z = zone->transform;
  const float lift = C::kRoadLift + 0.01f, w = C::kRoadWidth;
  const float start = C::kBrakingZoneStartZ, end = C::kBrakingZoneEndZ;
  Visual("StartBar", z, MeshBuilder::Box({w, 0.02f, 1.0f}), look.red, {0.0f, lift, start});
  Visual("EndBar", z, MeshBuilder::Box({w, 0.02f, 1.0f}), look.red, {0.0f, lift, end});
  // Chevrons down the zone, and boards either side every 20 m.
  for (float at = start + 10.0f; at < end; at += 10.0f) {
    Visual("Chevron", z, MeshBuilder::Box({w * 0.6f, 0.02f, 0.6f}), look.white, {0.0f, lift, at});
  }
  // The boards stand at z 250, 270, 290, 310 and 330, on both sides and 1.2 m off the road's edge.
  // Dividing by the same 20 m gives 12, 13, 14 and so on, so the colours alternate.
  for (float at = start; at <= end; at += 20.0f) {
    for (float x : {-w / 2 - 1.2f, w / 2 + 1.2f}) {
      Visual("Board", z, MeshBuilder::Box({0.1f, 1.2f, 0.8f}),
             (static_cast<int>(at) / 20) % 2 ? look.white : look.red, {x, 0.6f, at});
    }
  }
}

// Puts the cones where the course says, with a random shift of up to 0.25 m sideways. The driving
// line does not know the shift: it passes 2.8 m from the centre, so the distance to a cone's
// middle varies from 2.55 to 3.05 m.
void BuildSlalom(Transform* course, const Look& look) {
  GameObject* slalom = GameObject::Create("Slalom", course);
  auto body = MeshBuilder::Cylinder(0.22f, 0.75f, 12);
  auto band = MeshBuilder::Cylinder(0.2f, 0.12f, 12);
  // The centre height of 0.375 m is half of the cone's 0.75 m, so the cone stands on the road and
  // not in it.
  for (int i = 0; i < C::kConeCount; ++i) {
    // The seed moves each cone a little, so each seed drives its own slalom.
    const Vector3 at{C::kEastX + Random::Range(-0.25f, 0.25f), C::kRoadLift + 0.375f, C::ConeZ(i)};
    GameObject* cone =
        Visual(fmt::format("Cone {}", i + 1), slalom->transform, body, look.cone, at);
    // As a child of the cone the band follows it when the cone is knocked away; it has no collider
    // of its own.
    Visual("Band", cone->transform, band, look.white, at + Vector3(0.0f, 0.1f, 0.0f));
    auto* collider = cone->AddComponent<CapsuleCollider>();
    collider->SetRadius(0.22f);
    collider->SetHeight(0.75f);
    // A body of its own makes the cone movable, so a hit pushes it over instead of stopping the
    // bus like a wall.
    cone->AddComponent<Rigidbody>()->SetMass(4.0f);
  }
}

// The field's tiles, in tiles from the origin.
constexpr int kFieldMinX = -3, kFieldMaxX = 5, kFieldMinZ = -2, kFieldMaxZ = 13;

// Covers x -120 to 200 and z -80 to 520 with 8 by 15 tiles. The visible plane's size and centre
// are written out in tiles, so they must be changed together with the field's limits: its centre
// (40, 220) is the middle of those ranges.
void BuildField(Transform* root, const Look& look, const Surfaces& s) {
  GameObject* ground = GameObject::Create("Ground", root);
  Transform* g = ground->transform;
  // One plane shows the grass; the tiles under it collide.
  Visual("Field", g, MeshBuilder::Plane(8 * kTile, 15 * kTile, 1, 2 * kTile), look.grass,
         {1.0f * kTile, 0.0f, 5.5f * kTile});
  for (int ix = kFieldMinX; ix < kFieldMaxX; ++ix) {
    for (int iz = kFieldMinZ; iz < kFieldMaxZ; ++iz) {
      // The pad covers x -120 to -40 and z 0 to 120, and the ramp stands on it. The gravel has the
      // same x range and z 160 to 240. Upper limits are exclusive.
      const bool pad = ix >= -3 && ix < -1 && iz >= 0 && iz < 3;
      const bool gravel = ix >= -3 && ix < -1 && iz >= 4 && iz < 6;
      if (pad) {
        Tile(g, ix, iz, look.asphalt, s.asphalt, "Pad");
      } else if (gravel) {
        Tile(g, ix, iz, look.gravel, s.gravel, "Gravel");
      } else {
        // A null look leaves out the mesh, as the field plane already shows the grass here.
        Tile(g, ix, iz, nullptr, s.grass, "Grass");
      }
    }
  }
  BuildGroundEdge(root, kFieldMinX * kTile, kFieldMaxX * kTile, kFieldMinZ * kTile,
                  kFieldMaxZ * kTile);
}

// One ground material table per weather; the bus reads whichever set is active.
void BuildGroundSets(Transform* root, const Surfaces& s, bool rainy) {
  // The field must be built first, because this looks up its Ground object by name and hangs both
  // tables under it.
  Transform* ground = root->Find("Ground");
  using Type = GroundMaterial::SurfaceType;
  // Builds one table from four grip values. Drag and surface type are the same in either weather;
  // grip is what the rain changes.
  auto makeSet = [&](const char* name, float asphalt, float kerb, float gravel, float grass,
                     bool active) {
    GameObject* go = GameObject::Create(name, ground);
    auto* set = go->AddComponent<GroundMaterialManager>();
    auto entry = [](std::shared_ptr<PhysicMaterial> m, float grip, float drag, Type type) {
      GroundMaterial g;
      g.physicMaterial = std::move(m);
      g.grip = grip;
      g.drag = drag;
      g.surfaceType = type;
      return g;
    };
    set->groundMaterials = {
        entry(s.asphalt, asphalt, 0.0f, Type::Hard), entry(s.kerb, kerb, 0.2f, Type::Hard),
        entry(s.gravel, gravel, 0.8f, Type::Soft), entry(s.grass, grass, 1.0f, Type::Soft),
        entry(nullptr, asphalt, 0.0f, Type::Hard)};
    using Ground = TyreSurfaceEffects::Ground;
    // Matched by index with the five entries above. The loop below runs over the entries, so a new
    // entry needs a ground at the same place here, or the loop would read past the end.
    const Ground grounds[] = {Ground::Road, Ground::Road, Ground::Loose, Ground::Grass,
                              Ground::None};
    const TyreSurfaceEffects fx = TyreSurfaceEffects::For(ground);
    for (size_t i = 0; i < set->groundMaterials.size(); ++i)
      fx.Name(set->groundMaterials[i], grounds[i]);
    // The two calls pass opposite flags, so exactly one of the tables is active.
    go->SetActive(active);
  };
  // Rain cuts asphalt from 1.0 to 0.3 and grass from 0.6 to 0.28. Gravel loses less, 0.7 to 0.4,
  // and so grips better than wet asphalt.
  makeSet("DryGroundSet", 1.0f, 0.9f, 0.7f, 0.6f, !rainy);
  makeSet("RainyGroundSet", 0.3f, 0.26f, 0.4f, 0.28f, rainy);
}

void BuildRamp(Transform* course, const Look& look, const Surfaces& s) {
  GameObject* ramp = GameObject::Create("Ramp", course);
  const float length = 14.0f, pitch = 9.0f;
  // Half the height gained over the slope: sin(9 degrees) * 14 * 0.5 is about 1.10 m. The slab
  // turns about its middle, so its centre is lifted by this amount, less 0.2 m to sink the lower
  // end towards the ground.
  const float rise = std::sin(pitch * Mathf::kDeg2Rad) * length * 0.5f;
  Block("Slope", ramp->transform, {8.0f, 0.6f, length}, look.asphalt, {-60.0f, rise - 0.2f, 60.0f},
        {-pitch, 0.0f, 0.0f}, s.asphalt);
  // The height and centre put the table's top at twice the rise, about 2.19 m, and its base 0.4 m
  // below ground. Its near side is at z = 66.9, where the tilted slope ends.
  Block("Table", ramp->transform, {8.0f, 2.0f * rise + 0.4f, 8.0f}, look.asphalt,
        {-60.0f, rise - 0.2f, 60.0f + length * 0.5f + 3.9f}, Vector3::Zero(), s.asphalt);
}

// Two rows of eleven solid boxes along the course, 42 m apart in z.
void BuildBuildings(Transform* root) {
  GameObject* buildings = GameObject::Create("Buildings", root);
  const Color colours[] = {
      {0.72f, 0.66f, 0.58f}, {0.55f, 0.6f, 0.68f}, {0.78f, 0.52f, 0.42f}, {0.62f, 0.62f, 0.6f}};
  std::vector<std::shared_ptr<Material>> walls;
  for (const Color& c : colours) walls.push_back(Lit(c, "Wall"));
  int n = 0;
  for (float z = 10.0f; z < 450.0f; z += 42.0f) {
    for (float x : {-135.0f, 125.0f}) {
      // Multiplying by 7 modulo 5 steps through 0, 2, 4, 1, 3, so the heights run 8, 16, 24, 12,
      // 20 m. Colours repeat after four buildings and heights after five, so the same pair comes
      // back after twenty.
      const float h = 8.0f + 4.0f * static_cast<float>((n * 7) % 5);
      const Vector3 size{16.0f, h, 26.0f};
      Block(fmt::format("Building {}", n + 1), buildings->transform, size, walls[n % walls.size()],
            {x, h * 0.5f, z});
      ++n;
    }
  }
}

// Builds the day and the night lights whatever the time, then activates one group. The look and
// the lamp posts stand outside both groups and stay visible.
void BuildLighting(Transform* root, const Look& look, bool night) {
  RenderSettings& settings = RenderWorld::Current().Settings();
  GameObject* lighting = GameObject::Create("Lighting", root);
  GameObject* day = GameObject::Create("DayLights", lighting->transform);
  GameObject* nightLights = GameObject::Create("NightLights", lighting->transform);

  GameObject* sun = GameObject::Create("Sun", day->transform);
  sun->transform->SetEulerAngles({48.0f, -35.0f, 0.0f});
  auto* sunLight = sun->AddComponent<Light>();
  sunLight->type = Light::Type::Directional;
  sunLight->color = {1.0f, 0.96f, 0.88f};
  sunLight->intensity = 0.95f;
  GameObject* moon = GameObject::Create("Moon", nightLights->transform);
  moon->transform->SetEulerAngles({40.0f, 30.0f, 0.0f});
  auto* moonLight = moon->AddComponent<Light>();
  moonLight->type = Light::Type::Directional;
  moonLight->color = {0.4f, 0.45f, 0.65f};
  moonLight->intensity = 0.3f;
  // The settings must point at the light of the active group; the other one is switched off below.
  settings.sun = night ? moonLight : sunLight;

  // Street lights down both long sides: posts always, their lamps only at night.
  GameObject* posts = GameObject::Create("StreetLights", root);
  auto pole = MeshBuilder::Cylinder(0.1f, 7.0f, 8);
  auto head = MeshBuilder::Box({1.2f, 0.2f, 0.4f});
  int n = 0;
  // Ten posts a side, z 20 to 380, on the outer edges of the loop: x = -7.5 beside the straight
  // and 87.5 beside the east leg.
  for (float z = 20.0f; z < C::kStraightEndZ; z += 40.0f) {
    for (float side : {-1.0f, 1.0f}) {
      const float x = side < 0 ? -C::kRoadWidth / 2 - 2.5f : C::kEastX + C::kRoadWidth / 2 + 2.5f;
      // Heads and lamps are moved from the post towards the road, which is +x on the west side and
      // -x on the east.
      const float toRoad = -side;
      Visual(fmt::format("Post {}", ++n), posts->transform, pole, look.post, {x, 3.5f, z});
      Visual("Head", posts->transform, head, look.lampHead, {x + toRoad * 0.6f, 7.0f, z});
      // The lamp goes under the night group, not under its post, so that day hides the light and
      // keeps the post. It takes the post's number.
      GameObject* lamp = GameObject::Create(fmt::format("Lamp {}", n), nightLights->transform);
      // At 6.8 m the light is just below the head, whose underside is at 6.9 m.
      lamp->transform->SetPosition({x + toRoad * 0.8f, 6.8f, z});
      auto* light = lamp->AddComponent<Light>();
      light->type = Light::Type::Point;
      light->color = {1.0f, 0.82f, 0.55f};
      light->intensity = 2.2f;
      light->range = 22.0f;
      auto* glow = lamp->AddComponent<LensFlare>();
      glow->color = {1.0f, 0.82f, 0.55f};
      glow->brightness = 1.0f;
      glow->size = 0.7f;
    }
  }
  day->SetActive(!night);
  nightLights->SetActive(night);
}

// The rain is built in dry weather too, but inactive, so the lookup of Weather/Rain by the scene
// has an object to find. Renaming either object breaks that lookup.
void BuildRain(Transform* root, bool rainy) {
  GameObject* weather = GameObject::Create("Weather", root);
  GameObject* rain = GameObject::Create("Rain", weather->transform);
  rain->transform->SetEulerAngles({90.0f, 0.0f, 0.0f});  // emits downwards
  auto* drops = rain->AddComponent<ParticleSystem>();
  drops->shape = ParticleSystem::Shape::Box;
  // The box is 50 m square across the fall once the emitter is turned down. The controller keeps
  // it centred over the camera, so drops start up to 25 m to each side.
  drops->shapeBoxSize = {50.0f, 50.0f, 1.0f};
  drops->rateOverTime = 2500.0f;
  // At 2500 drops a second, each living at most 1 s, no more than about 2500 are alive at once, so
  // the cap does not thin the rain.
  drops->maxParticles = 2500;
  // With speeds of 16 to 20 m/s a drop covers 12.8 to 20 m in its life, before any gravity, enough
  // to fall past a camera 14 m below.
  drops->startLifetime = {0.8f, 1.0f};
  drops->startSpeed = {16.0f, 20.0f};
  drops->startSize = {0.07f, 0.11f};
  drops->startColor = {0.78f, 0.82f, 0.9f, 0.7f};
  drops->randomSeed = 7;
  rain->SetActive(rainy);
}

// The level's driving panel (on-screen controls with the keyboard and gamepad bound to them),
// and a line of the keys in the banner strip, which the proving ground leaves free.
GameObject* BuildInterface() {
  // The canvas is returned because the scene asks it for the panel's speed text.
  GameObject* canvas = ui::MakeCanvas("ProvingHUD", 5);
  DrivingPanel::Build(canvas->transform);
  ui::MakeText("Hint", canvas, "W gas   S brake   A/D steer   F/R/P gear   G horn   C view",
               {{0.5f, 1.0f}, {0.0f, -40.0f}, {1400.0f, 44.0f}}, 30.0f, Color(1, 1, 1, 0.85f));
  return canvas;
}

}  // namespace

// Puts the whole scene together from the menu's time of day and weather. The order matters in
// places: settings before lighting, field before ground tables, rain before the controller that
// looks it up.
void BuildProvingGroundScene(Scene&) {
  const bool night =
      MainMenuManager::SelectedDayNightCycle == UiWeatherSelection::DayNightCycle::Night;
  const bool rainy = MainMenuManager::SelectedWeather == UiWeatherSelection::Weather::Rainy;

  // This replaces the whole settings object, so it has to come before the lighting, which stores
  // its sun in it.
  RenderWorld::Current().Settings() = WeatherLook(night, rainy);

  Look look;
  // Wet asphalt is darker and far shinier, with a specular value of 0.45 against 0.04 when dry.
  look.asphalt = Lit(rainy ? Color(0.13f, 0.13f, 0.15f) : Color(0.25f, 0.25f, 0.27f), "Asphalt",
                     rainy ? 0.45f : 0.04f);
  look.asphalt->mainTexture =
      Texture2D::Noise(128, 3, Color32(200, 200, 200), Color32(255, 255, 255));
  look.grass = Lit(rainy ? Color(0.24f, 0.42f, 0.2f) : Color(0.33f, 0.55f, 0.24f), "Grass");
  look.grass->mainTexture =
      Texture2D::Noise(128, 11, Color32(200, 220, 190), Color32(255, 255, 255));
  look.gravel = Lit({0.55f, 0.5f, 0.43f}, "Gravel");
  look.gravel->mainTexture =
      Texture2D::Noise(128, 17, Color32(150, 150, 150), Color32(255, 255, 255));
  look.marking = Lit({0.95f, 0.95f, 0.9f}, "Marking");
  look.red = Lit({0.85f, 0.12f, 0.1f}, "Red");
  look.white = Lit({0.95f, 0.95f, 0.95f}, "White");
  look.cone = Lit({1.0f, 0.42f, 0.05f}, "Cone");
  look.post = Lit({0.3f, 0.3f, 0.33f}, "Lamp Post", 0.3f);
  look.lampHead = std::make_shared<Material>(Color::Black(), "Lamp Head");
  // Unlit on a black base, so the head's look comes from its emission: warm at night, dull grey by
  // day. The same material serves every post.
  look.lampHead->lit = false;
  look.lampHead->emissionColor = night ? Color(1.0f, 0.85f, 0.6f) : Color(0.35f, 0.35f, 0.35f);

  Surfaces surfaces;
  GameObject* root = GameObject::Create("ProvingGround");
  Transform* r = root->transform;
  BuildField(r, look, surfaces);
  BuildGroundSets(r, surfaces, rainy);
  BuildRoads(r, look, surfaces);
  GameObject* course = GameObject::Create("Course", r);
  BuildBrakingZone(course->transform, look);
  BuildSlalom(course->transform, look);
  BuildRamp(course->transform, look, surfaces);
  BuildBuildings(r);
  BuildLighting(r, look, night);
  BuildRain(r, rainy);

  // The level manager finds the rig by its name and points it at the bus it spawns.
  GameObject* rigObject = BuildCameraRig();

  GameObject* canvas = BuildInterface();
  // The controller's Start and LateUpdate read the fields set below, so they must be filled before
  // the scene runs its first frame.
  auto* controller = root->AddComponent<ProvingGroundController>();
  // The rig object must carry a Torv_Camera: the pointer is used straight away without a null
  // check.
  controller->rig = rigObject->GetComponent<Torv_Camera>();
  // The driving panel's view button takes the change-camera key.
  controller->rig->changeCameraKey = Key::None;
  // The registry may belong to the scene this one replaces: set it once that has gone.
  SceneBuild::WhenActivated(
      [rig = controller->rig] { Torv_SceneManager::Instance()->activeCamera = rig; });
  // The chase view stands far enough back to see the 12 m bus whole and the road past it.
  controller->rig->smoothFollow.distance = 17.0f;
  controller->rig->smoothFollow.height = 6.0f;
  // Decides in the controller's Start whether the bus's headlights are on.
  controller->night = night;
  controller->rain = r->Find("Weather/Rain");
  controller->speedText = DrivingPanel::Controls(canvas)->speedText;

  // The level manager spawns the bus; the proving ground has no mode scenes to load.
  GameObject* levelObject = GameObject::Create("GamePlayManager");
  // The controller fetches this manager in its Start and spawns nothing without it, so it has to
  // be created as part of the scene.
  auto* manager = levelObject->AddComponent<GamePlayManager>();
  // The only bus in the list, so it is the one the spawn can choose.
  manager->_busPlayers.push_back(ProvingBus::MakePrefab());
  manager->drivingObjCamLay = BuildDrivingCamLayers(levelObject->transform);
}

}  // namespace wh
