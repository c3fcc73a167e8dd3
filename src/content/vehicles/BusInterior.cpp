#include "content/vehicles/BusInterior.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/vehicles/BusPart.h"
#include "content/vehicles/MeshMerger.h"
#include "platform/core/Layers.h"
#include "platform/packages/waypoints/WaypointsGroup.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "transport/BusStairs.h"

namespace wh {
namespace {

constexpr float kSeatPitch = 0.8f;
constexpr float kCushion = 0.44f;

// Height of the floor a seat stands on at `z`: the wheel boxes lift the seats above them.
float SeatBase(const BusSettings& s, const BusShape& b, float z) {
  for (const BusAxle& a : s.axles) {
    if (std::abs(z - a.z) < s.wheelRadius + 0.35f) return std::max(b.floorY, b.archTop + 0.05f);
  }
  return b.floorY;
}

struct SeatShapes {
  std::shared_ptr<Mesh> cushion = MeshBuilder::RoundedBox({kCushion, 0.1f, kCushion}, 0.03f, 1);
  std::shared_ptr<Mesh> back = MeshBuilder::RoundedBox({kCushion, 0.62f, 0.08f}, 0.03f, 1);
};

void AddSeat(MeshMerger& seats, const SeatShapes& shapes, Transform* points, int index,
             const Vector3& at, float base) {
  seats.Add(shapes.cushion, at);
  seats.Add(shapes.back, at + Vector3(0.0f, 0.33f, -kCushion * 0.5f), {-8.0f, 0.0f, 0.0f});
  const float leg = at.y - base;
  if (leg > 0.05f)
    seats.Add(MeshBuilder::Box({0.08f, leg, 0.08f}), {at.x, base + leg * 0.5f, at.z});
  BusNode(fmt::format("Seat{}", index), points, at + Vector3(0.0f, 0.05f, 0.0f));
}

// Rows of two seats each side of the aisle, from behind the door (right) and the cab (left)
// back to the rear wall.
void AddPassengerSeats(MeshMerger& seats, Transform* interior, const BusSettings& s,
                       const BusShape& b) {
  Transform* points = BusNode("Seats", interior, Vector3::Zero());
  const SeatShapes shapes;
  int index = 0;
  const float rearmost = b.rear + 0.55f;
  for (float side : {1.0f, -1.0f}) {
    const float start = side > 0.0f ? b.doorZ - b.doorWidth * 0.5f - 0.45f : b.driverZ - 1.1f;
    for (float z = start; z > rearmost; z -= kSeatPitch) {
      const float base = SeatBase(s, b, z);
      for (float inset : {0.32f, 0.78f}) {
        AddSeat(seats, shapes, points, index++, {side * (b.HalfWidth() - inset), base + 0.45f, z},
                base);
      }
    }
  }
}

// The floor, wheel boxes where the arches rise above it, and the steps up from the door.
void AddFloor(MeshMerger& floor, const BusSettings& s, const BusShape& b) {
  floor.Add(MeshBuilder::Box({b.width - 0.1f, 0.06f, b.length - 0.3f}),
            {0.0f, b.floorY - 0.03f, 0.0f});
  if (b.archTop > b.floorY) {
    for (const BusAxle& a : s.axles) {
      for (float side : {-1.0f, 1.0f}) {
        const float h = b.archTop - b.floorY + 0.05f;
        floor.Add(MeshBuilder::Box({0.75f, h, 2.0f * s.wheelRadius + 0.3f}),
                  {side * (b.HalfWidth() - 0.45f), b.floorY + h * 0.5f, a.z});
      }
    }
  }
  const float stepH = (b.floorY - b.bottom) / b.stairSteps;
  const float stepD = 0.3f;
  for (int i = 0; i < b.stairSteps; ++i) {
    const float top = b.bottom + stepH * (i + 1);
    const float depth = stepD * (b.stairSteps - i);
    floor.Add(MeshBuilder::Box({depth, 0.04f, b.doorWidth}),
              {b.HalfWidth() - depth * 0.5f, top - 0.02f, b.doorZ});
  }
}

// The driver's place: raised seat, wheel on its column, dashboard with the speedometer.
void AddCab(MeshMerger& seats, MeshMerger& dash, Transform* interior, const BusShape& b,
            const BusLivery& l) {
  Transform* cab = BusNode("Cab", interior, Vector3::Zero());
  const Vector3 seat{b.driverX, b.floorY + 0.55f, b.driverZ};
  seats.Add(MeshBuilder::RoundedBox({0.52f, 0.14f, 0.5f}, 0.04f, 2), seat);
  seats.Add(MeshBuilder::RoundedBox({0.52f, 0.75f, 0.1f}, 0.04f, 2),
            seat + Vector3(0.0f, 0.42f, -0.27f), {-10.0f, 0.0f, 0.0f});
  dash.Add(MeshBuilder::Box({0.3f, 0.55f, 0.3f}), {seat.x, b.floorY + 0.27f, seat.z});
  const float dashTop = std::max(b.archTop + 0.1f, b.floorY + 0.55f) + 0.05f;
  const float dashZ = b.front - 0.42f;
  dash.Add(MeshBuilder::Box({b.width - 0.12f, dashTop - b.floorY, 0.7f}),
           {0.0f, (dashTop + b.floorY) * 0.5f, dashZ});
  // The wheel leans towards the driver on a column from the dashboard.
  const Vector3 hub{b.driverX, b.floorY + 0.98f, b.driverZ + 0.62f};
  dash.Add(MeshBuilder::Cylinder(0.035f, 0.6f, 8), hub + Vector3(0.0f, -0.2f, 0.28f),
           {-55.0f, 0.0f, 0.0f});
  Transform* wheel = BusNode("SteeringWheel", cab, hub, {-35.0f, 0.0f, 0.0f});
  MeshMerger ring;
  constexpr int kSegments = 16;
  for (int i = 0; i < kSegments; ++i) {
    const float a = i * 360.0f / kSegments;
    const float rad = a * 3.14159265f / 180.0f;
    ring.Add(*MeshBuilder::Box({0.035f, 0.035f, 0.11f}),
             {0.24f * std::cos(rad), 0.0f, 0.24f * std::sin(rad)},
             Quaternion::Euler(0.0f, -a, 0.0f));
  }
  ring.Add(MeshBuilder::Box({0.46f, 0.025f, 0.05f}), Vector3::Zero());
  ring.Add(MeshBuilder::Cylinder(0.06f, 0.05f, 12), Vector3::Zero());
  BusPart("Rim", wheel, ring.Build("Steering Wheel"), l.tyre);
  // The speedometer faces the driver over the wheel; its needle turns about the dial's z.
  Transform* gauge = BusNode("Speedometer", cab, {b.driverX, dashTop - 0.02f, dashZ - 0.36f},
                             {-25.0f, 0.0f, 0.0f});
  BusPart("Dial", gauge, MeshBuilder::Cylinder(0.11f, 0.02f, 20), l.trim)
      ->transform->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  Transform* needle = BusNode("Needle", gauge, {0.0f, 0.0f, -0.015f});
  MeshMerger pointer;
  // At rest the needle points down to the left; the speed turns it clockwise.
  pointer.Add(*MeshBuilder::Box({0.012f, 0.09f, 0.006f}),
              Quaternion::Euler(0, 0, 140.0f) * Vector3(0.0f, 0.045f, 0.0f),
              Quaternion::Euler(0.0f, 0.0f, 140.0f));
  BusPart("Pointer", needle, pointer.Build("Needle"), l.needle);
}

// Walls, ceiling and the end panels, drawn only from inside where the body is hidden.
void AddShell(Transform* interior, const BusShape& b, const BusLivery& l) {
  MeshMerger shell;
  const float low = b.windowBottom - b.floorY;
  const float doorRear = b.doorZ - b.doorWidth * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (b.HalfWidth() - 0.03f);
    const float z1 = side > 0.0f ? doorRear : b.front - 0.3f;
    shell.Add(MeshBuilder::Box({0.04f, low, z1 - b.rear - 0.3f}),
              {x, b.floorY + low * 0.5f, (z1 + b.rear + 0.3f) * 0.5f});
    // The strip of body between the windows and the roof.
    shell.Add(MeshBuilder::Box({0.04f, b.height - b.windowTop, b.length - 0.6f}),
              {x, (b.height + b.windowTop) * 0.5f, 0.0f});
  }
  shell.Add(MeshBuilder::Box({b.width - 0.1f, 0.05f, b.length - 0.4f}),
            {0.0f, b.height - 0.05f, 0.0f});
  shell.Add(MeshBuilder::Box({b.width - 0.1f, b.windowTop - b.floorY, 0.04f}),
            {0.0f, (b.windowTop + b.floorY) * 0.5f, b.rear + 0.2f});
  // The windscreen's corner pillars frame the driver's view.
  for (float side : {-1.0f, 1.0f}) {
    shell.Add(MeshBuilder::Box({0.12f, b.height - b.floorY, 0.12f}),
              {side * (b.HalfWidth() - 0.08f), (b.height + b.floorY) * 0.5f, b.front - 0.08f});
  }
  const float header = b.height - 0.5f;
  shell.Add(MeshBuilder::Box({b.width - 0.1f, b.height - header, 0.04f}),
            {0.0f, (b.height + header) * 0.5f, b.front - 0.03f});
  GameObject* o = BusPart("Shell", interior, shell.Build("Interior Shell"), l.panel);
  o->SetActive(false);
}

// A trigger box the passengers' walk reacts to. It rides on the bus's body but never touches
// it (colliders of one body do not meet), and sits on the layer casts ignore, so the wheels'
// rays and the cameras pass through it. It must still meet passengers on the bus's own layer:
// a boarded passenger walks on that layer to the seat area.
BusStairs* PassengerVolume(const char* name, Transform* parent, const Vector3& centre,
                           const Vector3& size) {
  Transform* node = BusNode(name, parent, centre);
  node->gameObject->layer = Layers::kIgnoreRaycast;
  auto* box = node->gameObject->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(true);
  return node->gameObject->AddComponent<BusStairs>();
}

// The entrance outside the door, and the path from the kerb up the stairs and down the aisle.
void AddPassengerNodes(Transform* root, const BusShape& b) {
  BusNode("Entrance", root, {b.HalfWidth() + 0.7f, 0.0f, b.doorZ});
  Transform* path = BusNode("PassengersPathInsideBus", root, Vector3::Zero());
  const float aisleZ = b.doorZ - b.doorWidth * 0.5f - 0.3f;
  const Vector3 nodes[] = {{b.HalfWidth() + 0.7f, 0.0f, b.doorZ},
                           {b.HalfWidth() - 0.15f, b.bottom + 0.05f, b.doorZ},
                           {b.HalfWidth() - 0.3f * b.stairSteps - 0.2f, b.floorY, b.doorZ},
                           {0.0f, b.floorY, aisleZ},
                           {0.0f, b.floorY, aisleZ * 0.5f + b.rear * 0.5f},
                           {0.0f, b.floorY, b.rear + 1.0f}};
  // The group's nodes are its children, so the path rides along with the bus.
  auto* group = path->gameObject->AddComponent<WaypointsGroup>();
  group->createCustomWayPoints = true;
  int i = 0;
  for (const Vector3& p : nodes) {
    BusNode(fmt::format("Waypoint{}", i++), path, p);
    group->AddWaypoint(std::make_shared<Waypoint>(Waypoint{p}));
  }
  // Passenger volumes: live only while the door stands open.
  Transform* stuff = BusNode("PassengersStuff", root, Vector3::Zero());
  const float stairsIn = b.HalfWidth() - 0.3f * b.stairSteps - 0.2f;  // the top step's edge
  const float across = b.doorWidth - 0.1f;
  // From just outside the door line up to the top step, from below the first step to above
  // the floor: whoever climbs or steps down is inside.
  BusStairs* stairs = PassengerVolume(
      "StairsVolume", stuff,
      {(stairsIn + b.HalfWidth() + 0.1f) * 0.5f, (b.bottom + b.floorY) * 0.5f, b.doorZ},
      {b.HalfWidth() + 0.1f - stairsIn, b.floorY - b.bottom + 1.0f, across});
  stairs->_shouldUseStairs = true;
  stairs->_makeScaleAdjustment = true;
  // A slab on the floor just past the top step.
  PassengerVolume("EntranceVolume", stuff, {stairsIn - 0.2f, b.floorY + 0.9f, b.doorZ},
                  {0.4f, 1.8f, across})
      ->_isBusEnterance = true;
  // The aisle where the path from the door turns down the bus.
  BusStairs* seatArea =
      PassengerVolume("SeatAreaVolume", stuff, {0.0f, b.floorY + 0.9f, aisleZ - 0.5f},
                      {b.width - 0.6f, 1.8f, 1.0f});
  seatArea->_findSeat = true;
  seatArea->_seats = root->Find("Interior/Seats");
  stuff->gameObject->SetActive(false);
}

}  // namespace

void BuildBusInterior(Transform* root, const BusSettings& s, const BusShape& b,
                      const BusLivery& l) {
  Transform* interior = BusNode("Interior", root, Vector3::Zero());
  MeshMerger floor, seats, dash;
  AddFloor(floor, s, b);
  AddPassengerSeats(seats, interior, s, b);
  AddCab(seats, dash, interior, b, l);
  BusPart("Floor", interior, floor.Build("Floor"), l.floor);
  // Inside the closed body, whose shadow already covers theirs: the seats are the most
  // triangles of a bus, so they stay out of the sun's shadow map.
  BusPart("SeatCushions", interior, seats.Build("Seats"), l.seat)
      ->GetComponent<MeshRenderer>()
      ->castShadows = false;
  BusPart("Dashboard", interior, dash.Build("Dashboard"), l.dashboard);
  AddShell(interior, b, l);
  // The driver's eye, looking a little down the road; the second view stands in the aisle
  // behind the cab and sees the driver's side and the door.
  const float eye = b.floorY + 0.55f + 0.78f;
  BusNode("DriverView", interior, {b.driverX, eye, b.driverZ + 0.05f}, {6.0f, 0.0f, 0.0f});
  BusNode("DriverView2nd", interior, {0.0f, b.floorY + 1.7f, b.driverZ - 1.3f},
          {14.0f, -18.0f, 0.0f});
  AddPassengerNodes(root, b);
  // The camera's aim and height nodes sit on the road under the bus's centre: the chase and
  // orbit views' distances and heights are set from there.
  BusNode("CamTarget", root, Vector3::Zero());
  BusNode("CamTargetY", root, Vector3::Zero());
}

}  // namespace wh
