// Where things are on the proving ground: the lap's road, the braking zone, the slalom and the
// start. The scene builds from these and the demo drives by them.
#pragma once

#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

struct ProvingCourse {
  // The lap: up the straight (x = 0, +z), a banked half circle to the east leg (x = 80, -z),
  // and a flat half circle back to the start.
  static constexpr float kRoadWidth = 10.0f;
  static constexpr float kStraightEndZ = 400.0f;
  static constexpr float kTurnRadius = 40.0f;
  static constexpr float kEastX = 2.0f * kTurnRadius;
  static constexpr float kBankDegrees = 10.0f;
  static constexpr float kRoadLift = 0.03f;  // the road lies this much above the field
  // The acceleration run ends where the braking zone begins.
  static constexpr float kBrakingZoneStartZ = 250.0f;
  static constexpr float kBrakingZoneEndZ = 340.0f;
  // Cones down the east leg, every kConeSpacing from kFirstConeZ.
  static constexpr int kConeCount = 7;
  static constexpr float kFirstConeZ = 330.0f;
  static constexpr float kConeSpacing = 30.0f;
  static constexpr float kSlalomOffset = 2.8f;
  static constexpr float kStartZ = 8.0f;

  static Vector3 StartPosition() { return {0.0f, kRoadLift, kStartZ}; }
  static float ConeZ(int i) { return kFirstConeZ - kConeSpacing * static_cast<float>(i); }
  // The centre line of the lap, a point every `step` metres, from the start round to the
  // straight again and `runOut` metres past the start.
  static std::vector<Vector3> LapCentreLine(float step, float runOut);
  // The line through the slalom: the lap's centre line, weaving round the cones on the east leg.
  static std::vector<Vector3> DrivingLine(float step, float runOut);
  // Points of the half circle round (cx, cz) from angle a0 to a1 (radians), `step` metres apart.
  static void AppendArc(std::vector<Vector3>& out, float cx, float cz, float a0, float a1,
                        float step);
};

}  // namespace wh
