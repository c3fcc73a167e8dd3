#include "content/menu/MenuTerminalLayout.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/packages/waypoints/WaypointsGroup.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "transport/MenuTerminalCivilians.h"

namespace wh::MenuTerminalLayout {
namespace {

constexpr float kSeatPitch = 0.6f;
// A sitter's origin lies over the seat's back half; the thighs reach forward over the rest.
constexpr float kSeatDepth = 0.45f;
constexpr float kSeatBehindOrigin = 0.12f;
// Standers are raised by the crowd as they are placed, so their spots lie that much lower.
constexpr float kStandSpotY = kPlatformTop - MenuTerminalCivilians::kStandRaise;

struct BenchSpec {
  float slotX;  // where the sitters' origins go
  float z;      // the bench's middle
  int seats;
  bool backrest;  // the shelter's bench leans on the shelter's wall instead
};
constexpr std::array<BenchSpec, 4> kBenches = {
    BenchSpec{6.05f, 0.0f, 9, false}, BenchSpec{6.85f, 8.5f, 5, true},
    BenchSpec{6.85f, -9.5f, 5, true}, BenchSpec{6.85f, -15.5f, 5, true}};

// Groups of two face each other, groups of three stand round their middle.
struct GroupSpec {
  float x, z;
  int people;
  float turn;  // degrees the group is turned about its middle
};
// Most stand where the camera sees past the bus: ahead of its nose and behind its tail.
constexpr std::array<GroupSpec, 9> kGroups = {
    GroupSpec{4.9f, 6.6f, 3, 10.0f},   GroupSpec{5.0f, 9.6f, 2, 0.0f},
    GroupSpec{4.8f, 12.6f, 3, 40.0f},  GroupSpec{5.1f, 15.8f, 2, 60.0f},
    GroupSpec{4.6f, 0.0f, 2, 0.0f},    GroupSpec{5.0f, -8.2f, 3, 70.0f},
    GroupSpec{5.0f, -12.5f, 2, 90.0f}, GroupSpec{4.8f, -18.6f, 3, 20.0f},
    GroupSpec{5.1f, -22.8f, 3, 50.0f}};

// Walkers start spaced along their lanes so that no two of one circuit ever meet: the lanes'
// slots interleave round the loop.
constexpr std::array<float, 8> kComingZ = {-24.0f, -17.0f, -10.0f, -3.0f,
                                           4.0f,   11.0f,  18.0f,  25.0f};
constexpr std::array<float, 8> kGoingZ = {21.5f, 14.5f, 7.5f, 0.5f, -6.5f, -13.5f, -20.5f, -26.0f};

const Quaternion kFacingRoad = Quaternion::Euler(0.0f, -90.0f, 0.0f);
const Quaternion kFacingCamera = Quaternion::Identity();               // +z
const Quaternion kFacingAway = Quaternion::Euler(0.0f, 180.0f, 0.0f);  // -z

std::shared_ptr<Material> Wood() {
  static const auto wood = std::make_shared<Material>(Color{0.55f, 0.35f, 0.2f}, "BenchWood");
  return wood;
}
std::shared_ptr<Material> Steel() {
  static const auto steel = std::make_shared<Material>(Color{0.25f, 0.27f, 0.3f}, "BenchSteel");
  return steel;
}

void Part(Transform* parent, const char* name, const Vector3& size, const Vector3& at,
          std::shared_ptr<Material> material) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetLocalPosition(at);
  o->AddComponent<MeshFilter>()->mesh = MeshBuilder::Box(size);
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
}

void BuildBench(Transform* parent, const BenchSpec& b, Transform* seats, int& seatIndex) {
  GameObject* bench = GameObject::Create("Bench", parent);
  Transform* t = bench->transform;
  constexpr float kPlank = 0.06f;
  const float length = kSeatPitch * static_cast<float>(b.seats) + 0.2f;
  // Facing the road (-x): the seat's middle lies in front of the sitters' origins.
  const float seatX = b.slotX - kSeatDepth * 0.5f + kSeatBehindOrigin;
  const float top = kPlatformTop + kSeatHeight;
  Part(t, "Seat", {kSeatDepth, kPlank, length}, {seatX, top - kPlank * 0.5f, b.z}, Wood());
  const float legHeight = top - kPlank - kPlatformTop;
  for (float end : {-0.5f, 0.5f}) {
    Part(t, "Leg", {kSeatDepth * 0.8f, legHeight, 0.06f},
         {seatX, kPlatformTop + legHeight * 0.5f, b.z + end * (length - 0.3f)}, Steel());
  }
  if (b.backrest) {
    Part(t, "Backrest", {0.05f, 0.4f, length}, {seatX + kSeatDepth * 0.5f, top + 0.25f, b.z},
         Wood());
  }
  for (int i = 0; i < b.seats; ++i) {
    const float z = b.z + kSeatPitch * (static_cast<float>(i) - 0.5f * (b.seats - 1));
    GameObject* seat = GameObject::Create(fmt::format("Seat{}", seatIndex++), seats);
    seat->transform->SetPositionAndRotation({b.slotX, kPlatformTop, z}, kFacingRoad);
  }
}

void BuildGroup(Transform* spots, const GroupSpec& g, int& spotIndex) {
  const float radius = g.people == 2 ? 0.55f : 0.65f;
  for (int i = 0; i < g.people; ++i) {
    const float angle = g.turn + 360.0f * static_cast<float>(i) / static_cast<float>(g.people);
    const Quaternion outward = Quaternion::Euler(0.0f, angle, 0.0f);
    const Vector3 at = Vector3{g.x, kStandSpotY, g.z} + outward * Vector3::Forward() * radius;
    GameObject* spot = GameObject::Create(fmt::format("Spot{}", spotIndex++), spots);
    // Facing the group's middle.
    spot->transform->SetPositionAndRotation(at, Quaternion::Euler(0.0f, angle + 180.0f, 0.0f));
  }
}

// The first half of a walker parent's children lie on the front circuit and the second half on
// the back one: the crowd picks a walker's path by that half.
Transform* WalkerSlots(Transform* parent, const char* name, const std::array<float, 8>& zs,
                       float frontX, float backX, float backOffset, const Quaternion& facing) {
  Transform* slots = GameObject::Create(name, parent)->transform;
  int i = 0;
  for (float z : zs) {
    GameObject* s = GameObject::Create(fmt::format("Slot{}", i++), slots);
    s->transform->SetPositionAndRotation({frontX, kPlatformTop, z}, facing);
  }
  for (float z : zs) {
    GameObject* s = GameObject::Create(fmt::format("Slot{}", i++), slots);
    s->transform->SetPositionAndRotation({backX, kGrass, z + backOffset}, facing);
  }
  return slots;
}

// A rectangular circuit: up one lane towards the camera, across, and back down the other.
// `startOnGoing` picks which lane's far end is node 0, so that a walker placed on its lane
// heads straight on.
WaypointsGroup* Circuit(Transform* parent, const char* name, float comingX, float goingX, float y,
                        bool startOnGoing) {
  GameObject* o = GameObject::Create(name, parent);
  auto* group = o->AddComponent<WaypointsGroup>();
  const std::array<Vector3, 4> loop = {Vector3{comingX, y, kTurnZ}, Vector3{goingX, y, kTurnZ},
                                       Vector3{goingX, y, -kTurnZ}, Vector3{comingX, y, -kTurnZ}};
  const size_t first = startOnGoing ? 2 : 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    auto wp = std::make_shared<Waypoint>();
    wp->position = loop[(first + i) % loop.size()];
    group->AddWaypoint(wp);
  }
  return group;
}

}  // namespace

void Build(Transform* parent, MenuTerminalCivilians& crowd) {
  GameObject* root = GameObject::Create("MenuTerminalCrowdLayout", parent);
  Transform* t = root->transform;

  Transform* seats = GameObject::Create("SitPassengerPos", t)->transform;
  int seatIndex = 0;
  for (const BenchSpec& b : kBenches) BuildBench(t, b, seats, seatIndex);

  Transform* spots = GameObject::Create("StandingPassengerPos", t)->transform;
  int spotIndex = 0;
  for (const GroupSpec& g : kGroups) BuildGroup(spots, g, spotIndex);

  // The back lanes' walkers start a little apart from the front's, so the two circuits do not
  // move in step.
  crowd._comingPassengerPos = WalkerSlots(t, "ComingPassengerPos", kComingZ, kComingLaneX,
                                          kComingBackLaneX, -2.0f, kFacingCamera);
  crowd._goingPassengerPos =
      WalkerSlots(t, "GoingPassengerPos", kGoingZ, kGoingLaneX, kGoingBackLaneX, 1.5f, kFacingAway);
  crowd._sitPassengerPos = seats;
  crowd._standingPassengerPos = spots;

  Transform* paths = GameObject::Create("Paths", t)->transform;
  crowd._coming = Circuit(paths, "Coming", kComingLaneX, kGoingLaneX, kPlatformTop, false);
  crowd._going = Circuit(paths, "Going", kComingLaneX, kGoingLaneX, kPlatformTop, true);
  crowd._comingLeftSide =
      Circuit(paths, "ComingLeftSide", kComingBackLaneX, kGoingBackLaneX, kGrass, false);
  crowd._goingLeftSide =
      Circuit(paths, "GoingLeftSide", kComingBackLaneX, kGoingBackLaneX, kGrass, true);
}

void BuildLamps(Transform* parent, bool night) {
  constexpr float kPostHeight = 4.2f;
  constexpr std::array<float, 3> kPostZ = {12.5f, -5.5f, -19.5f};
  GameObject* root = GameObject::Create("MenuTerminalLamps", parent);
  auto glow = std::make_shared<Material>(Color{1.0f, 0.93f, 0.75f}, night ? "LampGlow" : "Lamp");
  if (night) glow->emissionColor = Color{1.0f, 0.8f, 0.5f};
  auto lit = [&](Transform* at, float intensity, float range) {
    if (!night) return;
    auto* light = at->gameObject->AddComponent<Light>();
    light->type = Light::Type::Point;
    light->color = Color{1.0f, 0.88f, 0.68f};
    light->intensity = intensity;
    light->range = range;
  };
  for (float z : kPostZ) {
    GameObject* post = GameObject::Create("LampPost", root->transform);
    post->transform->SetPosition({kLampPostX, kPlatformTop + kPostHeight * 0.5f, z});
    post->AddComponent<MeshFilter>()->mesh = MeshBuilder::Cylinder(0.06f, kPostHeight, 10);
    post->AddComponent<MeshRenderer>()->SetSharedMaterial(Steel());
    // The arm reaches out over the platform, the lamp hangs at its end.
    Part(post->transform, "Arm", {1.4f, 0.06f, 0.06f}, {-0.7f, kPostHeight * 0.5f, 0.0f}, Steel());
    GameObject* head = GameObject::Create("LampHead", post->transform);
    head->transform->SetLocalPosition({-1.3f, kPostHeight * 0.5f - 0.1f, 0.0f});
    head->AddComponent<MeshFilter>()->mesh = MeshBuilder::Box({0.4f, 0.12f, 0.25f});
    head->AddComponent<MeshRenderer>()->SetSharedMaterial(glow);
    lit(head->transform, 2.5f, 14.0f);
  }
  // A strip light under the shelter's roof.
  GameObject* strip = GameObject::Create("ShelterLight", root->transform);
  strip->transform->SetPosition({5.2f, 2.74f, 0.0f});
  strip->AddComponent<MeshFilter>()->mesh = MeshBuilder::Box({0.15f, 0.05f, 4.0f});
  strip->AddComponent<MeshRenderer>()->SetSharedMaterial(glow);
  lit(strip->transform, 2.0f, 9.0f);
}

}  // namespace wh::MenuTerminalLayout
