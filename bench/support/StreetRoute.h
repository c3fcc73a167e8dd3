// Shared by the vehicle benchmarks: a straight street 1.5 km long between two rows of
// buildings, and the drive along it that both buses (ours and Bullet's raycast vehicle) follow:
// the same speed profile and the same weave between the lanes, each held by the same simple
// driver on its own bus. The driver only reads the bus's pose and speed, so a bus that is
// launched, pinned or off the street shows in its figures (`DriveLog`), not in the driver.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench_support {

struct StreetRoute {
  static constexpr float kDt = 0.02f;
  static constexpr float kStartZ = -900.0f;   // the street runs +z from here
  static constexpr int kBuildings = 100;      // 50 each side, 30 m apart
  static constexpr float kBuildingX = 20.0f;  // centre of a 10 m box: its face 15 m off the line

  struct Point {
    float x, y, z;
  };
  static Point BuildingPosition(int i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    return {side * kBuildingX, 5.0f, kStartZ + 20.0f + 30.0f * static_cast<float>(i / 2)};
  }

  // Target speed at time t of the drive: away from rest, then between 6 and 12 m/s, so the
  // throttle and the brakes both work.
  static float TargetSpeed(float t) {
    return std::min(2.0f * t, 9.0f + 3.0f * std::sin(6.2831853f * t / 30.0f));
  }
  // Target offset from the street's centre line: a lane change every ten seconds.
  static float TargetOffset(float t) { return 1.75f * std::sin(6.2831853f * t / 20.0f); }

  // What the driver does, from the bus's place across the street, its heading's sideways
  // component and its forward speed. Steering is -1..1, positive towards +x.
  struct Command {
    float throttle, brake, steer;
  };
  static Command Drive(float t, float x, float headingX, float speed) {
    const float speedError = TargetSpeed(t) - speed;
    const float steer = 0.05f * (TargetOffset(t) - x) - 1.2f * headingX;
    return {std::clamp(0.4f * speedError, 0.0f, 1.0f), std::clamp(-0.4f * speedError, 0.0f, 1.0f),
            std::clamp(steer, -1.0f, 1.0f)};
  }
};

// Where a bus went during a drive; `Check` says whether that was a drive along the street.
struct DriveLog {
  float startZ = 0.0f, endZ = 0.0f;
  float minY = 1e9f, maxY = -1e9f, maxOffset = 0.0f;
  float speedSum = 0.0f, endSpeed = 0.0f;
  int samples = 0;

  void Start(float z) { startZ = endZ = z; }
  void Add(float x, float y, float z, float speed) {
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    maxOffset = std::max(maxOffset, std::fabs(x));
    endZ = z;
    endSpeed = speed;
    speedSum += speed;
    ++samples;
  }
  float MeanSpeed() const { return samples ? speedSum / static_cast<float>(samples) : 0.0f; }
  float Distance() const { return endZ - startZ; }

  // A bus that stayed between the buildings, on the road, and covered the distance its mean
  // speed says it should have (a pinned bus shows speed without distance).
  bool Check(const char* who, float dt) const {
    const float expected = MeanSpeed() * dt * static_cast<float>(samples);
    const bool onStreet = maxOffset < StreetRoute::kBuildingX - 8.0f;
    const bool onRoad = minY > 0.0f && maxY < 4.0f;
    const bool moved = Distance() > 0.9f * expected && MeanSpeed() > 5.0f;
    std::printf(
        "  %-8s mean speed %5.2f m/s, end speed %5.2f m/s, travelled %6.1f m (speed says %6.1f), "
        "height %.2f..%.2f m, off the centre line up to %.2f m%s\n",
        who, MeanSpeed(), endSpeed, Distance(), expected, minY, maxY, maxOffset,
        onStreet && onRoad && moved ? "" : "  <-- NOT A DRIVE ALONG THE STREET");
    return onStreet && onRoad && moved;
  }
};

}  // namespace bench_support
