/*
 * Builds a complete driving world in one call: ground, a rectangular loop of road with a street
 * across it, house blocks, stops, routes and walkways. BuildLoopWorld creates the scene objects
 * under one root and fills a WorldLayout as it goes. The road network comes first among the road
 * data, since start poses, cash spots, stops and routes are all read off its lanes by lane id.
 * Lane ids follow the order of the AddRoad calls, so that order is part of the contract between
 * BuildNetwork, kEastLane and the route arithmetic.
 */
#include "content/world/LoopWorld.h"

#include <fmt/format.h>

#include "content/look/SurfaceMaterials.h"
#include "content/vehicles/GroundEdge.h"
#include "content/vehicles/VehicleTestTrackScene.h"
#include "platform/core/Angles.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/packages/roads/RoadMeshBuilder.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// The loop's corners and the cross street's ends; the ground reaches 40 m past them.
constexpr float kHalfX = 120.0f;
constexpr float kHalfZ = 80.0f;
// With this margin the ground runs from -160 to 160 in x and from -120 to 120 in z.
constexpr float kMargin = 40.0f;
constexpr float kLaneWidth = 3.75f;
constexpr float kSpeed = 11.0f;
// Pavements lie this far from a road's centre line.
constexpr float kWalkOffset = 7.0f;
// The stop count divides by kRouteCount - 1, so this must stay above 1. Each further route also
// puts its cones 12 m farther north; an index of 12 would land at z = 84, past the north road.
constexpr int kRouteCount = 10;
// The lane running north up the east side (roads are added in order, two lanes each).
constexpr int kEastLane = 4;

// Roads must keep their order: East is the third one added, which gives its forward lane id 4, the
// value of kEastLane. The direction matters too, because the forward lane runs from the first
// junction named to the second.
std::shared_ptr<RoadNetwork> BuildNetwork() {
  auto net = std::make_shared<RoadNetwork>();
  const int sw = net->AddJunction("SW", {-kHalfX, 0, -kHalfZ});
  const int s = net->AddJunction("S", {0, 0, -kHalfZ});
  const int se = net->AddJunction("SE", {kHalfX, 0, -kHalfZ});
  const int ne = net->AddJunction("NE", {kHalfX, 0, kHalfZ});
  const int n = net->AddJunction("N", {0, 0, kHalfZ});
  const int nw = net->AddJunction("NW", {-kHalfX, 0, kHalfZ});
  const int southWest = net->AddRoad("South West", sw, s, {}, kLaneWidth, kSpeed);
  const int southEast = net->AddRoad("South East", s, se, {}, kLaneWidth, kSpeed);
  net->AddRoad("East", se, ne, {}, kLaneWidth, kSpeed);
  const int northEast = net->AddRoad("North East", ne, n, {}, kLaneWidth, kSpeed);
  const int northWest = net->AddRoad("North West", n, nw, {}, kLaneWidth, kSpeed);
  net->AddRoad("West", nw, sw, {}, kLaneWidth, kSpeed);
  const int cross = net->AddRoad("Cross", s, n, {}, kLaneWidth, kSpeed, true, true);
  // Lights where the cross street meets the loop: the loop, then the cross street. A road's
  // backward lane is the id after its forward one.
  net->AddSignal(s, {{20.0f, {southWest, southEast + 1}}, {12.0f, {cross + 1}}});
  // A phase lists the lanes that arrive at the junction. North East runs towards N, so its forward
  // lane counts; North West runs away from N, so its backward lane does. Cross ends at N and
  // therefore gives its forward lane here and its backward lane at S.
  net->AddSignal(n, {{20.0f, {northEast, northWest + 1}}, {12.0f, {cross}}});
  net->Finish();
  return net;
}

// The mesh and the collider get the same size, so what is seen is what is hit. `at` is a world
// position for the middle of the box, which is why callers pass half the height as y to stand it
// on the ground.
GameObject* Solid(const char* name, Transform* parent, const Vector3& at, const Vector3& size,
                  std::shared_ptr<Material> material, int layer) {
  GameObject* o = GameObject::Create(name, parent);
  o->layer = layer;
  o->transform->SetPosition(at);
  o->AddComponent<MeshFilter>()->mesh = MeshBuilder::Box(size);
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  o->AddComponent<BoxCollider>()->SetSize(size);
  return o;
}

// `s` is the distance along the lane from its start; the pose faces the way the lane runs there.
WorldPose PoseOnLane(const RoadLane& lane, float s) {
  const Vector3 heading = lane.HeadingAt(s);
  return {lane.PointAt(s), Yaw(heading)};
}

// Blocks of houses inside the loop, clear of the cross street and of the pavements.
void BuildBlocks(Transform* parent, Rng& rng, bool night) {
  const int building = Engine::Current().GetLayers().NameToLayer("Building");
  for (int i = 0; i < 12; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    // Even and odd blocks alternate between west and east, in columns 25, 55 and 85 m out; the
    // first six stand south, the rest north. Block 5 gets side 1 and column 2, so it stands at x =
    // 85, z = -35. With 16 m of width the blocks cover 17 to 93 m, short of the inner pavement at
    // 113 m.
    const float x = side * (25.0f + 30.0f * static_cast<float>((i / 2) % 3));
    const float z = (i / 6 == 0 ? -1.0f : 1.0f) * 35.0f;
    // One height is drawn per block, in order, so adding another draw from `rng` before or between
    // these changes the heights that follow.
    const float height = rng.Range(6.0f, 18.0f);
    Solid("Block", parent, {x, height * 0.5f, z}, {16.0f, height, 20.0f},
          SurfaceMaterials::Facade(i % 4, night), building);
  }
}

// One ring runs outside the loop, and two run inside it, one on each side of the cross street.
// Each ring repeats its first point at the end, which is the form BuildPedestrianNetwork
// recognises as closed.
std::vector<std::vector<Vector3>> Walkways() {
  const float ox = kHalfX + kWalkOffset, oz = kHalfZ + kWalkOffset;
  const float ix = kHalfX - kWalkOffset, iz = kHalfZ - kWalkOffset;
  return {
      {{-ox, 0, -oz}, {ox, 0, -oz}, {ox, 0, oz}, {-ox, 0, oz}, {-ox, 0, -oz}},
      {{-ix, 0, -iz}, {-kWalkOffset, 0, -iz}, {-kWalkOffset, 0, iz}, {-ix, 0, iz}, {-ix, 0, -iz}},
      {{kWalkOffset, 0, -iz},
       {ix, 0, -iz},
       {ix, 0, iz},
       {kWalkOffset, 0, iz},
       {kWalkOffset, 0, -iz}},
  };
}

// Needs world.roads to be set already. Stops are pushed one per lane, so a stop's index equals its
// lane id.
void AddStopsAndRoutes(WorldLayout& world, Transform* parent) {
  const RoadNetwork& net = *world.roads;
  for (int lane = 0; lane < net.RoadLaneCount(); ++lane) {
    const RoadLane& l = net.Lane(lane);
    WorldStop stop;
    stop.name = fmt::format("{} Stop {}", l.road, lane % 2 == 0 ? "A" : "B");
    stop.bus = PoseOnLane(l, l.Length() * 0.6f);
    const Vector3 heading = l.HeadingAt(l.Length() * 0.6f);
    // {heading.z, 0, -heading.x} is the heading turned a quarter to the right: a lane running
    // north, (0, 0, 1), gives (1, 0, 0), so its platform lies 4.5 m to the east.
    stop.platform = stop.bus.position + Vector3{heading.z, 0, -heading.x} * 4.5f;
    world.stops.push_back(stop);
  }
  // Routes grow from 3 to 8 stops; each closes its own stretch of the cross street with cones,
  // which that level takes away.
  const auto cone = SurfaceMaterials::Get(Surface::Kerb);
  for (int level = 0; level < kRouteCount; ++level) {
    WorldLevelRoute route;
    // The first level sets off north up the east road.
    const RoadLane& first = net.Lane((kEastLane + 2 * level) % net.RoadLaneCount());
    route.start = PoseOnLane(first, 15.0f);
    // Integer division makes the steps: levels 0 and 1 get 3 stops, level 2 gets 3 + 10 / 9 = 4,
    // and level 9 gets 3 + 45 / 9 = 8.
    const int stops = 3 + level * 5 / (kRouteCount - 1);
    for (int i = 0; i < stops; ++i) {
      // Steps of two through the stops, wrapping at the end of the list. Level 0 visits stops 1, 3
      // and 5.
      route.stops.push_back((level + 2 * i + 1) % static_cast<int>(world.stops.size()));
    }
    GameObject* cones = GameObject::Create(fmt::format("Level {} Cones", level), parent);
    // Each level has its own place along the street, from z = -60 for level 0 to z = 48 for level
    // 9.
    const float z = -kHalfZ + 20.0f + 12.0f * static_cast<float>(level);
    for (int c = 0; c < 3; ++c) {
      // Beside the cross street, clear of its lanes.
      Solid("Cone", cones->transform, {9.0f + 0.8f * static_cast<float>(c), 0.4f, z},
            {0.5f, 0.8f, 0.5f}, cone, 0);
    }
    // The cones of all the levels are built visible; a route lists only its own set.
    route.hiddenObjects.push_back(cones);
    world.levels.push_back(std::move(route));
  }
}

}  // namespace

WorldLayout BuildLoopWorld(Transform* parent, const WorldOptions& options) {
  WorldLayout world;
  world.mapName = "loop";
  Rng rng(options.seed);
  GameObject* root = GameObject::Create("LoopWorld", parent);
  world.root = root;
  Transform* r = root->transform;
  world.minX = -kHalfX - kMargin;
  world.maxX = kHalfX + kMargin;
  world.minZ = -kHalfZ - kMargin;
  world.maxZ = kHalfZ + kMargin;

  GameObject* grass = GameObject::Create("Grass", r);
  grass->transform->SetPosition({0, -0.01f, 0});
  grass->AddComponent<MeshFilter>()->mesh =
      MeshBuilder::Plane(world.maxX - world.minX, world.maxZ - world.minZ, 1, 30.0f);
  grass->AddComponent<MeshRenderer>()->SetSharedMaterial(SurfaceMaterials::Get(Surface::Grass));
  BuildFlatGround(world.minX, world.maxX, world.minZ, world.maxZ)->transform->SetParent(r);
  BuildGroundEdge(r, world.minX, world.maxX, world.minZ, world.maxZ);

  world.roads = BuildNetwork();
  GameObject* dry = GameObject::Create("DryRoads", r);
  RoadMeshBuilder::Build(*world.roads, dry->transform, SurfaceMaterials::Get(Surface::Asphalt), 0,
                         0.02f);
  GameObject* rainy = GameObject::Create("RainyRoads", r);
  RoadMeshBuilder::Build(*world.roads, rainy->transform, SurfaceMaterials::Get(Surface::WetAsphalt),
                         0, 0.02f);
  // As authored: the dry set shows; a day picks by the weather, a night keeps this.
  rainy->SetActive(false);
  // Both road sets stay in the layout, so the surface can be switched by activating one and hiding
  // the other, without building meshes again.
  world.dryRoads = dry;
  world.rainyRoads = rainy;

  BuildBlocks(r, rng, options.night);

  const RoadNetwork& net = *world.roads;
  // Stops at eight starts, taken in lane order, each 30% of the way along its lane.
  for (int lane = 0; lane < net.RoadLaneCount() && world.freeDriveStarts.size() < 8; ++lane) {
    world.freeDriveStarts.push_back(PoseOnLane(net.Lane(lane), net.Lane(lane).Length() * 0.3f));
  }
  // Steps by two to use forward lanes only. Cash lies every 45 m from 25 m on, ending 10 m before
  // the lane does: a 120 m lane would get it at 25 and 70 m, and one of 35 m or less gets none.
  for (int lane = 0; lane < net.RoadLaneCount(); lane += 2) {
    const RoadLane& l = net.Lane(lane);
    for (float s = 25.0f; s < l.Length() - 10.0f; s += 45.0f)
      world.pickupSpots.push_back(l.PointAt(s));
  }
  AddStopsAndRoutes(world, r);
  world.walkways = Walkways();
  world.trafficDensity = 20;
  return world;
}

}  // namespace wh
