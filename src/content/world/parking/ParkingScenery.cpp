/*
 * Works out what surrounds the practice area from the two rectangles of the map and a seed. Plan
 * derives every position from those edges and adds to the lists of one plan, with BayRow laying
 * out the rows of bays. All random draws come from one generator in a fixed order, so the same map
 * and seed give the same plan, and an added or removed draw changes the random results after it.
 */
#include "content/world/parking/ParkingScenery.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace wh {
namespace {

constexpr float kBusBayWidth = 4.0f;
constexpr float kBusBayLength = 14.5f;
constexpr float kCarBayWidth = 2.8f;
constexpr float kCarBayLength = 5.5f;
// Scenery keeps this far from the practice area.
constexpr float kClear = 2.0f;
constexpr float kLampSpacing = 22.0f;

void BayRow(ParkingSceneryPlan& plan, Rng& rng, float fromX, float toX, float z, float yaw,
            float width, float length, ParkingObstacleKind kind, float fill, int variants) {
  // A bay is added while the whole of it fits. From 0 to 10 with a width of 4 the centres are 2
  // and 6; the next would end at 12.
  for (float x = fromX + 0.5f * width; x + 0.5f * width <= toX; x += width) {
    plan.bays.push_back({{x, 0.0f, z}, yaw, width, length});
    // The bay is already recorded, so an unfilled one still gets its lines. A fill of 0.7 puts a
    // vehicle in about seven of ten.
    if (rng.Value() >= fill) continue;
    const float jitter = kind == ParkingObstacleKind::ParkedCar ? rng.Range(-3.0f, 3.0f) : 0.0f;
    plan.obstacles.push_back({kind, {x, 0.0f, z}, yaw + jitter, rng.Range(0, variants)});
  }
}

}  // namespace

ParkingSceneryPlan ParkingScenery::Plan(const ParkingMap& map, uint64_t seed) {
  ParkingSceneryPlan plan;
  Rng rng;
  rng.Seed(seed, 0x7061726bu);
  const ParkingRect& lot = map.lot;
  const ParkingRect& practice = map.practice;

  // North: the depot shed against the wall, its bus bays in front (buses nose in), and the
  // office beside it with a few staff cars.
  const float depotDepth = std::min(14.0f, lot.maxZ - practice.maxZ - kBusBayLength - kClear);
  const float midX = 0.5f * (lot.minX + lot.maxX);
  // The depth is what remains after the bus bays and the clear strip, at most 14 m. At 4 m or less
  // the whole north side is left out, buildings and bays alike.
  if (depotDepth > 4.0f) {
    plan.buildings.push_back({lot.minX + 4.0f, midX - 10.0f, lot.maxZ - depotDepth, lot.maxZ});
    plan.buildings.push_back({midX + 45.0f, lot.maxX - 4.0f, lot.maxZ - depotDepth, lot.maxZ});
    // Leaves half a metre between shed and bays. With the wall at z = 60 and a depth of 14, the
    // shed front is at 46 and the bays, centred on 38.25, end at 45.5.
    const float bayZ = lot.maxZ - depotDepth - 0.5f * kBusBayLength - 0.5f;
    BayRow(plan, rng, lot.minX + 4.0f, midX - 10.0f, bayZ, 0.0f, kBusBayWidth, kBusBayLength,
           ParkingObstacleKind::ParkedBus, 0.7f, 3);
    const float carZ = lot.maxZ - 0.5f * kCarBayLength - 1.0f;
    BayRow(plan, rng, midX, midX + 42.0f, carZ, 180.0f, kCarBayWidth, kCarBayLength,
           ParkingObstacleKind::ParkedCar, 0.6f, 8);
  }
  // South: a row of car bays along the wall.
  const float southZ = lot.minZ + 0.5f * kCarBayLength + 1.5f;
  // The row is dropped unless its inner edge stays clear. With the south wall at z = -60 that edge
  // is -53, so the practice area must begin beyond -51.
  if (southZ + 0.5f * kCarBayLength < practice.minZ - kClear) {
    BayRow(plan, rng, lot.minX + 4.0f, lot.maxX - 4.0f, southZ, 0.0f, kCarBayWidth, kCarBayLength,
           ParkingObstacleKind::ParkedCar, 0.55f, 8);
  }
  // Bollards and lamps line the practice area's sides; cones wait in stacks by the depot.
  for (float side : {practice.minX - 1.5f, practice.maxX + 1.5f}) {
    for (float z = practice.minZ; z <= practice.maxZ; z += 4.0f) {
      plan.obstacles.push_back({ParkingObstacleKind::Bollard, {side, 0.0f, z}, 0.0f, 0});
    }
    for (float z = practice.minZ + 4.0f; z <= practice.maxZ; z += kLampSpacing) {
      // The sign of `side` tells which way is outwards, which relies on the practice area lying
      // across x = 0.
      plan.lamps.push_back({side + (side < 0 ? -2.5f : 2.5f), 0.0f, z});
    }
  }
  for (float x = practice.minX + 10.0f; x <= practice.maxX; x += kLampSpacing) {
    plan.lamps.push_back({x, 0.0f, practice.minZ - 4.0f});
  }
  const float midZ = 0.5f * (practice.minZ + practice.maxZ);
  for (float x : {practice.minX - 4.0f, practice.maxX + 4.0f}) {
    for (float z : {practice.minZ - 4.0f, midZ, practice.maxZ + 4.0f})
      plan.masts.push_back({x, 0, z});
  }
  for (float z : {practice.minZ - 4.0f, practice.maxZ + 4.0f}) plan.masts.push_back({midX, 0, z});
  const float eastX = 0.5f * (practice.maxX + lot.maxX);
  for (int i = 0; i < 6; ++i) {
    // Rows are 1.2 m apart with up to 0.2 m of shift each, so neighbours stay at least 0.8 m
    // apart. Both cones of a pair share the shift.
    const float z = practice.minZ + 6.0f + i * 1.2f + rng.Range(-0.2f, 0.2f);
    plan.obstacles.push_back({ParkingObstacleKind::Cone, {eastX, 0.0f, z}, 0.0f, 0});
    plan.obstacles.push_back({ParkingObstacleKind::Cone, {eastX + 1.2f, 0.0f, z}, 0.0f, 0});
  }
  for (int i = 0; i < 4; ++i) {
    // Turned by 90 degrees, the 2 m boards run along z, and the 3 m spacing leaves 1 m between
    // them.
    plan.obstacles.push_back(
        {ParkingObstacleKind::Barrier, {eastX, 0.0f, practice.maxZ - 4.0f - i * 3.0f}, 90.0f, 0});
  }
  return plan;
}

}  // namespace wh
