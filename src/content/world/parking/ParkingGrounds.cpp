/*
 * Turns a ParkingMap and the scenery plan drawn from it into objects under one root. Build makes
 * the plan once, then hands it to the builders that need it, so bays, buildings, lamps, masts and
 * obstacles come from the same plan. Ground, paint, island and buildings are gathered in mesh kits
 * and placed with a material and a layer; posts and masts are separate objects that share their
 * meshes. Rain changes the asphalt and its grip, night changes the facades, the lamp heads and the
 * masts.
 */
#include "content/world/parking/ParkingGrounds.h"

#include <fmt/format.h>

#include "content/look/SurfaceMaterials.h"
#include "content/vehicles/GroundEdge.h"
#include "content/world/city/CityGroundGrip.h"
#include "content/world/city/CityMeshKit.h"
#include "content/world/city/CityTerrain.h"
#include "content/world/parking/ParkingProps.h"
#include "content/world/parking/ParkingScenery.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

constexpr float kLampHeight = 8.0f;
// Shared by the island's kerb, its grass and its collider, so what is drawn and what the wheels
// feel stay at one height.
constexpr float kKerbHeight = 0.15f;
constexpr float kFacadeMetres = 12.0f;
constexpr float kMastHeight = 16.0f;
// From a head 16.25 m up, 85 m of range reaches the ground up to about 83 m from the mast's foot.
constexpr float kMastRange = 85.0f;
constexpr float kMastIntensity = 4.5f;

// The mesh kits want a terrain; this one is built on first use and kept until the program ends, so
// a reference to it stays valid in any kit.
const CityTerrain& Flat() {
  static const CityTerrain flat({});
  return flat;
}

// Looked up by name on each call through the current engine, so an engine must exist and its
// layers be set up before anything here is built.
int Layer(const char* name) {
  return Engine::Current().GetLayers().NameToLayer(name);
}

// The lot's asphalt with a mesh collider, a little wider than the walls so no wheel finds its
// edge; the grip table follows the weather.
void BuildGround(Transform* root, const ParkingMap& map, bool rainy) {
  const ParkingRect& lot = map.lot;
  CityMeshKit plate(Flat());
  const Surface surface = rainy ? Surface::WetAsphalt : Surface::Asphalt;
  // Four metres wider than the lot on each side, while the edge walls are set out only one metre
  // beyond it: a lot from -90 to 90 gets asphalt from -94 to 94 and walls at -91 and 91.
  plate.AddPatch(lot.minX - 4.0f, lot.maxX + 4.0f, lot.minZ - 4.0f, lot.maxZ + 4.0f, 0.0f,
                 SurfaceMaterials::TileMetres(surface), 10.0f);
  GameObject* ground = GameObject::Create("Ground", root);
  plate.Place("Asphalt", ground->transform, SurfaceMaterials::Get(surface), Layer("Ground"),
              CityGroundGrip::Asphalt(rainy));
  // Takes the same flag as the surface above, so a ground that looks wet also grips as wet.
  CityGroundGrip::AddTable(ground->transform, rainy);
}

// Every bay and the frame go into one kit that is placed once, so all the paint is a single
// "Markings" mesh with one material.
void BuildMarkings(Transform* root, const ParkingMap& map, const ParkingSceneryPlan& plan) {
  CityMeshKit paint(Flat());
  for (const ParkingSpotLayout& bay : plan.bays) ParkingProps::PaintBay(paint, bay);
  // The practice area's border, a dashed yellow edge would read as a road: a plain white frame.
  const ParkingRect& p = map.practice;
  // The frame is passed off as one huge bay: the rectangle's middle as centre, its x extent as
  // width, its z extent as length, no yaw. A practice area of -60 to 60 by -50 to 36 gives centre
  // (0, 0, -7), width 120 and length 86.
  const ParkingSpotLayout frame{{0.5f * (p.minX + p.maxX), 0.0f, 0.5f * (p.minZ + p.maxZ)},
                                0.0f,
                                p.maxX - p.minX,
                                p.maxZ - p.minZ};
  ParkingProps::PaintBay(paint, frame, true);
  paint.Place("Markings", root, SurfaceMaterials::Get(Surface::LaneMarking), Layer("Ground"));
}

// A grass island between the practice area and the depot, edged with kerbs the bus can feel.
void BuildIsland(Transform* root, const ParkingMap& map) {
  const ParkingRect& p = map.practice;
  // A strip two metres deep that starts one metre beyond the practice area and stops six metres
  // short of its sides. For a practice area of -60 to 60 with maxZ 36 it covers x -54 to 54 and z
  // 37 to 39. The practice area must be wider than 12 m, or x0 passes x1.
  const float z0 = p.maxZ + 1.0f, z1 = p.maxZ + 3.0f;
  const float x0 = p.minX + 6.0f, x1 = p.maxX - 6.0f;
  CityMeshKit kerb(Flat()), grass(Flat());
  kerb.AddBox({0.5f * (x0 + x1), 0.0f, 0.5f * (z0 + z1)}, {x1 - x0, kKerbHeight, z1 - z0}, 0.0f,
              2.0f, false);
  grass.AddPatch(x0 + 0.15f, x1 - 0.15f, z0 + 0.15f, z1 - 0.15f, kKerbHeight, 4.0f, 20.0f);
  GameObject* island = GameObject::Create("Island", root);
  kerb.Place("Kerb", island->transform, SurfaceMaterials::Get(Surface::Kerb), Layer("Ground"));
  grass.Place("Grass", island->transform, SurfaceMaterials::Get(Surface::Grass), Layer("Ground"));
  auto* box = island->AddComponent<BoxCollider>();
  box->SetSize({x1 - x0, kKerbHeight, z1 - z0});
  // A collider is given by its middle, so it is raised by half the kerb's height (0.075 m) to span
  // 0 to 0.15.
  box->SetCenter({0.5f * (x0 + x1), 0.5f * kKerbHeight, 0.5f * (z0 + z1)});
}

// The depot shed and the office: facade boxes with box colliders.
void BuildBuildings(Transform* root, const ParkingSceneryPlan& plan, bool night) {
  GameObject* group = GameObject::Create("Buildings", root);
  // Counts the buildings, so the plan's order matters: the first is the depot, 9 m high with its
  // own facade, and each later one an office of 7 m.
  int style = 0;
  for (const ParkingRect& b : plan.buildings) {
    const float height = style == 0 ? 9.0f : 7.0f;
    CityMeshKit walls(Flat()), roof(Flat());
    const Vector3 base{0.5f * (b.minX + b.maxX), 0.0f, 0.5f * (b.minZ + b.maxZ)};
    const Vector3 size{b.maxX - b.minX, height, b.maxZ - b.minZ};
    walls.AddBox(base, size, 0.0f, kFacadeMetres, false);
    roof.AddPatch(b.minX, b.maxX, b.minZ, b.maxZ, height,
                  SurfaceMaterials::TileMetres(Surface::Roof), 20.0f);
    GameObject* house = GameObject::Create(style == 0 ? "Depot" : "Office", group->transform);
    walls.Place("Walls", house->transform, SurfaceMaterials::Facade(style == 0 ? 2 : 1, night),
                Layer("Building"));
    roof.Place("Roof", house->transform, SurfaceMaterials::Get(Surface::Roof), Layer("Building"));
    auto* box = house->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(base + Vector3{0.0f, 0.5f * height, 0.0f});
    // The collider sits on the house itself, which needs the layer too; Place gave it only to the
    // walls and the roof.
    house->layer = Layer("Building");
    ++style;
  }
}

void BuildLamps(Transform* root, const ParkingSceneryPlan& plan, bool night) {
  static const std::shared_ptr<Mesh> pole = MeshBuilder::Cylinder(0.12f, kLampHeight, 8);
  static const std::shared_ptr<Mesh> head = MeshBuilder::Box({0.7f, 0.18f, 0.7f});
  static const auto metal = std::make_shared<Material>(Color(0.3f, 0.32f, 0.35f), "Lamp post");
  // Made anew on each call because it depends on `night`; the meshes and the metal do not, so they
  // are static and shared by every post and every later build.
  auto glow = std::make_shared<Material>(Color(1.0f, 0.93f, 0.75f), night ? "Lamp glow" : "Lamp");
  // The heads only look lit: no Light is added to a lamp, the light at night comes from the masts.
  if (night) glow->emissionColor = Color(1.0f, 0.85f, 0.55f);
  GameObject* group = GameObject::Create("Lamps", root);
  for (const Vector3& at : plan.lamps) {
    GameObject* post = GameObject::Create("Lamp", group->transform);
    post->layer = Layer("Obstacle");
    // The post's origin is the pole's middle, so it goes half a pole above the ground and the 8 m
    // pole spans 0 to 8. The box collider, centred by default, then fits without an offset.
    post->transform->SetPosition(at + Vector3{0.0f, 0.5f * kLampHeight, 0.0f});
    post->AddComponent<MeshFilter>()->mesh = pole;
    post->AddComponent<MeshRenderer>()->SetSharedMaterial(metal);
    post->AddComponent<BoxCollider>()->SetSize({0.3f, kLampHeight, 0.3f});
    GameObject* h = GameObject::Create("Head", post->transform);
    // In the post's space the pole ends at 4 m; 0.09 more is half the head's thickness, so the
    // head rests on top.
    h->transform->SetLocalPosition({0.0f, 0.5f * kLampHeight + 0.09f, 0.0f});
    h->AddComponent<MeshFilter>()->mesh = head;
    h->AddComponent<MeshRenderer>()->SetSharedMaterial(glow);
  }
}

// Floodlight masts: few and tall, so the whole practice area is lit by the eight lights a
// draw can take.
void BuildMasts(Transform* root, const ParkingSceneryPlan& plan, bool night) {
  static const std::shared_ptr<Mesh> pole = MeshBuilder::Cylinder(0.2f, kMastHeight, 10);
  static const std::shared_ptr<Mesh> head = MeshBuilder::Box({2.2f, 0.5f, 0.6f});
  static const auto metal = std::make_shared<Material>(Color(0.5f, 0.52f, 0.55f), "Mast");
  auto glow = std::make_shared<Material>(Color(1.0f, 0.96f, 0.85f), night ? "Flood glow" : "Flood");
  if (night) glow->emissionColor = Color(1.0f, 0.95f, 0.8f);
  GameObject* group = GameObject::Create("Floodlights", root);
  for (const Vector3& at : plan.masts) {
    GameObject* mast = GameObject::Create("Mast", group->transform);
    mast->layer = Layer("Obstacle");
    // Raised by half its height, like the lamp posts, so the mast's foot stands at `at`.
    mast->transform->SetPosition(at + Vector3{0.0f, 0.5f * kMastHeight, 0.0f});
    mast->AddComponent<MeshFilter>()->mesh = pole;
    mast->AddComponent<MeshRenderer>()->SetSharedMaterial(metal);
    mast->AddComponent<BoxCollider>()->SetSize({0.5f, kMastHeight, 0.5f});
    GameObject* h = GameObject::Create("Head", mast->transform);
    h->transform->SetLocalPosition({0.0f, 0.5f * kMastHeight + 0.25f, 0.0f});
    // Turned to face the practice area's middle.
    Vector3 in = Vector3{0.0f, 0.0f, 0.0f} - at;
    // The head turns towards the world's origin. Dropping the height keeps it level, turned about
    // the vertical only; a mast on the origin itself would leave no direction to turn to.
    in.y = 0.0f;
    h->transform->SetRotation(Quaternion::LookRotation(in.Normalized()));
    h->AddComponent<MeshFilter>()->mesh = head;
    h->AddComponent<MeshRenderer>()->SetSharedMaterial(glow);
    // By day a mast is finished here, so anything it needs in daylight must be added above this
    // line.
    if (!night) continue;
    auto* light = h->AddComponent<Light>();
    light->type = Light::Type::Point;
    light->color = Color(1.0f, 0.92f, 0.78f);
    light->intensity = kMastIntensity;
    light->range = kMastRange;
  }
}

}  // namespace

// The plan has to exist before any builder but the ground's and the island's. The caller gets the
// root, and everything built here hangs below it.
GameObject* ParkingGrounds::Build(Transform* parent, const ParkingMap& map,
                                  const WorldOptions& options) {
  GameObject* root = GameObject::Create("ParkingGrounds", parent);
  // The world's seed varies the scenery on top of the map's own: seed 1 gives an xor with 0 and
  // leaves `map.seed` as it is, seed 3 flips its second bit. The same pair of seeds gives the same
  // plan seed.
  const ParkingSceneryPlan plan = ParkingScenery::Plan(map, map.seed ^ (options.seed - 1));
  BuildGround(root->transform, map, options.rainy);
  BuildMarkings(root->transform, map, plan);
  BuildIsland(root->transform, map);
  BuildBuildings(root->transform, plan, options.night);
  BuildLamps(root->transform, plan, options.night);
  BuildMasts(root->transform, plan, options.night);
  GameObject* scenery = GameObject::Create("Scenery", root->transform);
  for (const ParkingObstacle& o : plan.obstacles) ParkingProps::Place(scenery->transform, o);
  // The walls stand just outside the lot, so the lot's bounds are their inner faces.
  const ParkingRect& lot = map.lot;
  BuildGroundEdge(root->transform, lot.minX - 1.0f, lot.maxX + 1.0f, lot.minZ - 1.0f,
                  lot.maxZ + 1.0f);
  return root;
}

}  // namespace wh
