// Layout (metres, y up, z forward): the road runs along x between z = -4 and z = 4, pavements
// 15 cm high lie north and south of it, the zebra crossing is at x = 0. The bus stands in the
// north lane between x = -15 and x = -3 with its door at x = -12; the stop's platform and
// shelter are on the north pavement behind it. The camera looks south-west at the door side.
#include "content/people/PeopleCheckScene.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "content/people/FigureIK.h"
#include "content/people/HumanFigure.h"
#include "content/people/PeopleCheckDirector.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/packages/pedestrians/PedestrianAgent.h"
#include "platform/packages/pedestrians/PedestrianNode.h"
#include "platform/packages/waypoints/WaypointsTraveler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"

namespace wh {
namespace {

constexpr float kKerb = 0.15f;
// Height of the floor's upper face; the last two waypoints of the passenger's path use it as well.
constexpr float kBusFloor = 0.45f;

// Each call makes a new material, so callers keep the result in a variable where several blocks
// are to share one.
std::shared_ptr<Material> Paint(Color c) {
  return std::make_shared<Material>(c, "PeopleCheck");
}

// A box that is seen, collides and (with an area) is part of the navigation mesh.
GameObject* Block(const char* name, Transform* parent, const Vector3& center, const Vector3& size,
                  const std::shared_ptr<Material>& material, bool nav = false,
                  NavArea area = NavArea::Walkway) {
  // The centre is a world position, whatever the parent. The size goes into the mesh itself and
  // not into the node's scale, so the collider takes the same numbers.
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetPosition(center);
  go->AddComponent<MeshFilter>()->mesh = MeshBuilder::Box(size);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  go->AddComponent<BoxCollider>()->SetSize(size);
  if (nav) go->AddComponent<NavMeshSource>()->area = area;
  return go;
}

void BuildStreet(Transform* r) {
  // One metre thick and centred at -0.5, so its top is at y = 0. It runs on beneath both
  // pavements, which rise from that level to kKerb.
  Block("Road", r, {0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 60.0f}, Paint({0.23f, 0.23f, 0.25f}), true,
        NavArea::Road);
  const auto pave = Paint({0.62f, 0.6f, 0.56f});
  Block("North Pavement", r, {0.0f, kKerb * 0.5f, 9.0f}, {80.0f, kKerb, 10.0f}, pave, true);
  Block("South Pavement", r, {0.0f, kKerb * 0.5f, -9.0f}, {80.0f, kKerb, 10.0f}, pave, true);
  const auto white = Paint({0.92f, 0.92f, 0.9f});
  for (int i = 0; i < 5; ++i) {
    // Five stripes centred from x = -1.2 to 1.2, each 0.35 wide with 0.25 of road between them.
    // Their tops lie 1 cm above the road, so they don't share a plane with it.
    Block("Zebra", r, {-1.2f + 0.6f * static_cast<float>(i) * 1.0f, 0.005f, 0.0f},
          {0.35f, 0.01f, 7.6f}, white, true, NavArea::Crossing);
  }
  // The stop: a raised platform, a shelter with a bench.
  const auto concrete = Paint({0.7f, 0.68f, 0.64f});
  // Rests on the pavement: centred at 0.25 and 0.2 thick, it spans 0.15 to 0.35. The passenger's
  // first two waypoints use that upper height.
  Block("Platform", r, {-9.0f, 0.1f + kKerb, 5.2f}, {12.0f, 0.2f, 2.4f}, concrete, true);
  const auto steel = Paint({0.35f, 0.38f, 0.42f});
  for (float x : {-13.0f, -5.0f})
    Block("Shelter Post", r, {x, 1.4f, 7.6f}, {0.12f, 2.6f, 0.12f}, steel);
  // Its underside is at 2.7, exactly where the posts end (centre 1.4 plus half of 2.6).
  Block("Shelter Roof", r, {-9.0f, 2.75f, 7.2f}, {8.4f, 0.1f, 1.6f}, steel);
  Block("Bench", r, {-9.0f, 0.45f, 7.6f}, {4.0f, 0.08f, 0.5f}, Paint({0.55f, 0.35f, 0.2f}));
}

// The parked bus: floor, walls with the door gap at x = -12 on the kerb side, roof, and the
// door leaf folded open.
Transform* BuildBus(Transform* r) {
  // The blocks below are given in world coordinates, so the Bus node only groups them; moving a
  // part means changing its own numbers.
  GameObject* bus = GameObject::Create("Bus", r);
  Transform* b = bus->transform;
  const auto body = Paint({0.85f, 0.62f, 0.1f});
  const auto glass = Paint({0.15f, 0.2f, 0.25f});
  // Centred half its thickness below kBusFloor, which puts the surface people walk on at exactly
  // that height.
  Block("Floor", b, {-9.0f, kBusFloor - 0.1f, 2.0f}, {12.0f, 0.2f, 2.5f},
        Paint({0.3f, 0.3f, 0.32f}), true);
  // Its top is at 0.35, level with the platform and 10 cm below the bus floor, which divides the
  // way in into platform, step and floor.
  Block("Door Step", b, {-12.0f, 0.3f, 3.4f}, {1.1f, 0.1f, 0.3f}, Paint({0.3f, 0.3f, 0.32f}));
  Block("Far Wall", b, {-9.0f, 1.7f, 0.8f}, {12.0f, 2.5f, 0.1f}, body, true, NavArea::NotWalkable);
  // This wall ends at x = -11.2 and the back one at x = -13.6, which leaves the door opening
  // between them. The passenger's path goes through it at x = -12, so a change to either wall must
  // keep that line clear.
  Block("Near Wall Front", b, {-7.1f, 1.7f, 3.2f}, {8.2f, 2.5f, 0.1f}, body, true,
        NavArea::NotWalkable);
  Block("Near Wall Back", b, {-14.3f, 1.7f, 3.2f}, {1.4f, 2.5f, 0.1f}, body, true,
        NavArea::NotWalkable);
  // The wall's outer face is at z = 3.25 and the glass spans 3.25 to 3.27, so it stands just proud
  // of the wall and stays visible.
  Block("Windows", b, {-7.1f, 2.1f, 3.26f}, {7.8f, 0.9f, 0.02f}, glass);
  Block("Front", b, {-3.05f, 1.7f, 2.0f}, {0.1f, 2.5f, 2.5f}, glass);
  Block("Rear", b, {-14.95f, 1.7f, 2.0f}, {0.1f, 2.5f, 2.5f}, body);
  Block("Roof", b, {-9.0f, 3.0f, 2.0f}, {12.0f, 0.12f, 2.6f}, body);
  Block("Skirt", b, {-9.0f, 0.25f, 2.0f}, {12.0f, 0.3f, 2.3f}, Paint({0.1f, 0.1f, 0.1f}));
  Block("Door Leaf", b, {-12.6f, 1.6f, 3.6f}, {0.05f, 2.2f, 0.7f}, glass);
  return b;
}

// Every figure takes its look from the shared generator, so adding or reordering figures changes
// the looks of those built after it.
GameObject* Figure(Rng& rng, Transform* parent, const Vector3& at, float yaw, const char* name) {
  GameObject* f = BuildHumanFigure(FigureLook::Random(rng), parent, name);
  f->transform->SetPosition(at);
  f->transform->SetEulerAngles({0.0f, yaw, 0.0f});
  return f;
}

// Two pavement lines of nodes linked both ways, with the crossing between their middles.
void BuildWalkers(Rng& rng, Transform* r, PeopleCheckDirector& director) {
  std::vector<PedestrianNode*> lines[2];
  for (int side = 0; side < 2; ++side) {
    const float z = side == 0 ? 8.5f : -7.5f;
    // Eleven nodes, 5 m apart, from x = -25 to 25. Node 5 therefore falls at x = 0, level with the
    // zebra, and the crossing links below count on that.
    for (int i = 0; i <= 10; ++i) {
      GameObject* n = GameObject::Create(fmt::format("Node {}.{}", side, i), r);
      n->transform->SetPosition({-25.0f + 5.0f * static_cast<float>(i), kKerb, z});
      lines[side].push_back(n->AddComponent<PedestrianNode>());
      if (i > 0) {
        lines[side][i - 1]->NextNode = lines[side][i];
        lines[side][i]->PreNode = lines[side][i - 1];
      }
    }
  }
  // The kerb nodes of the crossing, between the pavement lines and the zebra.
  PedestrianNode* ends[2];
  for (int side = 0; side < 2; ++side) {
    GameObject* n = GameObject::Create(fmt::format("Crossing {}", side), r);
    n->transform->SetPosition({0.0f, kKerb, side == 0 ? 4.6f : -4.6f});
    ends[side] = n->AddComponent<PedestrianNode>();
    // Someone who has crossed can rejoin the pavement line in either direction, past the middle
    // node. The way in is separate: node 5 lists the kerb node only among its zebra links.
    ends[side]->NextNode = lines[side][6];
    ends[side]->PreNode = lines[side][4];
    lines[side][5]->ZebraCrossNodes.push_back(ends[side]);
  }
  ends[0]->ZebraCrossNodes.push_back(ends[1]);
  ends[1]->ZebraCrossNodes.push_back(ends[0]);
  // The director holds and counts just these two nodes, so the pavement lines are never stopped.
  director.crossingNodes = {ends[0], ends[1]};
  for (int i = 0; i < 14; ++i) {
    const int side = i % 2;
    // The formula stays within 1 to 9, so both at - 1 and at + 1 are valid nodes. In practice it
    // gives 1, 4 and 7 in turn.
    const int at = 1 + (i * 3) % 9;
    const Vector3 start = lines[side][at]->transform->Position() +
                          Vector3{rng.Range(-1.5f, 1.5f), 0.0f, rng.Range(-1.0f, 1.0f)};
    GameObject* f = Figure(rng, r, start, 90.0f, "Pedestrian");
    auto* agent = f->AddComponent<PedestrianAgent>();
    // Every third walker goes backwards. For those i * 3 is a multiple of 9, so they all start
    // near node 1 and head for node 0.
    const bool reverse = i % 3 == 0;
    agent->SetOwner(&director);
    agent->SetWalkingSpeed(rng.Range(1.1f, 1.6f));
    agent->SetNavigationAccuracy(0.8f);
    agent->SetReverseDirection(reverse);
    agent->SetTargetNode(reverse ? lines[side][at - 1] : lines[side][at + 1]);
    if (i == 0) {
      // One walks on the navigation mesh instead of its own feet.
      agent->SetUseNavigation(true);
      // This walker gets an agent in place of the CharacterController that the others move with.
      f->AddComponent<NavMeshAgent>()->SetSpeed(1.4f);
    } else {
      f->AddComponent<CharacterController>()->layerMask = ~(1u << 2);
    }
  }
}

void BuildPosed(Rng& rng, Transform* r, PeopleCheckDirector& director) {
  struct Spot {
    const char* state;
    Vector3 at;
    float yaw;
  };
  // The state doubles as the object's name and must be one that PeopleClips defines. The Idle 2
  // and Idle 3 figures stand 1.2 m apart and face each other. The seated ones have y = 0, since
  // their clips set the height of the hips above the figure's origin.
  const Spot spots[] = {
      {"Sit", {-10.2f, 0.0f, 7.7f}, 180.0f},          {"Sitting3", {-8.8f, 0.0f, 7.7f}, 180.0f},
      {"Sitting2", {-7.6f, 0.0f, 7.7f}, 180.0f},      {"Idle 0", {2.0f, kKerb, 11.0f}, 150.0f},
      {"Idle 1", {0.5f, kKerb, 12.5f}, 170.0f},       {"Talk", {-2.0f, kKerb, 11.5f}, 90.0f},
      {"Gesture", {-0.8f, kKerb, 11.5f}, -90.0f},     {"Idle 2", {-4.0f, kKerb, 10.6f}, 180.0f},
      {"Idle 3", {-4.0f, kKerb, 9.4f}, 0.0f},         {"StairsUp", {-15.0f, kKerb, 12.0f}, 120.0f},
      {"StairsDown", {-17.0f, kKerb, 12.0f}, 120.0f}, {"Run", {-19.0f, kKerb, 12.0f}, 120.0f},
      {"Walk", {-21.0f, kKerb, 12.0f}, 120.0f}};
  for (const Spot& s : spots) {
    GameObject* f = Figure(rng, r, s.at, s.yaw, s.state);
    director.posed.push_back({f->GetComponent<Animator>(), s.state, 1.0f});
  }
  // Kept out of the posed list: the director's Update replays its fall on a timer instead of
  // starting it once.
  GameObject* faller = Figure(rng, r, {-6.0f, kKerb, 12.5f}, 90.0f, "Faller");
  director.faller = faller->GetComponent<Animator>();
}

void BuildPassenger(Rng& rng, Transform* r, Transform* bus, PeopleCheckDirector& director) {
  GameObject* path = GameObject::Create("Path To Bus", bus);
  auto* group = path->AddComponent<WaypointsGroup>();
  // The order is the node numbering that the director relies on: platform, door, floor, inside. A
  // node put in before the floor would shift the stairs clips to the wrong stretch.
  for (const Vector3& p : {Vector3{-11.0f, 0.35f, 6.0f}, Vector3{-12.0f, 0.35f, 3.9f},
                           Vector3{-12.0f, kBusFloor, 2.6f}, Vector3{-9.0f, kBusFloor, 2.0f}}) {
    auto wp = std::make_shared<Waypoint>();
    wp->position = p;
    group->AddWaypoint(wp);
  }
  // Placed on node 0, so that the first trip starts without a jump. Nothing moves until the
  // director's Start sends it off.
  GameObject* f = Figure(rng, r, {-11.0f, 0.35f, 6.0f}, 180.0f, "Passenger");
  auto* t = f->AddComponent<WaypointsTraveler>();
  // Not scaled by the figure's height; the director fits the clip's speed to it at each node.
  t->MoveSpeed = 1.1f;
  t->RotationSpeed = 240.0f;
  t->SetWaypointsGroup(group);
  director.passenger = t;
}

}  // namespace

void BuildPeopleCheckScene(Scene&) {
  RenderSettings& settings = RenderWorld::Current().Settings();
  // Replaces all the settings at once, so it has to come before the sun is assigned or that would
  // be lost.
  settings = RenderSettings::DayLook();
  GameObject* root = GameObject::Create("PeopleCheck");
  Transform* r = root->transform;

  GameObject* sun = GameObject::Create("Sun", r);
  sun->transform->SetEulerAngles({50.0f, -30.0f, 0.0f});
  auto* light = sun->AddComponent<Light>();
  light->type = Light::Type::Directional;
  light->color = Color(1.0f, 0.96f, 0.88f);
  light->intensity = 0.9f;
  settings.sun = light;

  GameObject* cam = GameObject::Create("Main Camera", r);
  cam->tag = "MainCamera";
  cam->transform->SetPosition({4.0f, 6.0f, 19.0f});
  cam->transform->LookAt({-7.0f, 0.8f, 4.0f});
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 55.0f;
  camera->farClipPlane = 300.0f;

  BuildStreet(r);
  Transform* bus = BuildBus(r);
  auto* director = root->AddComponent<PeopleCheckDirector>();
  director->bus = bus;
  // A fixed seed gives the same scene on each run. The three builders below share the generator,
  // so their order is part of the result.
  Rng rng(2024);
  BuildWalkers(rng, r, *director);
  BuildPosed(rng, r, *director);
  BuildPassenger(rng, r, bus, *director);
  // Comes last because the mesh is built from the scene's navigation sources, and the street and
  // bus must have added theirs by then.
  NavMesh::BuildForScene();
}

}  // namespace wh
