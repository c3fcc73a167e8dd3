/*
 * Lays the lap out as one ordered run of points: straight, far half circle, east leg, near half
 * circle, run-out. The helpers leave out their own end point, so each piece starts where the last
 * one stopped without a double, and the lap adds the final point by hand. The slalom line is the
 * same list with the east leg's x values shifted, so both lines match index for index.
 */
#include "content/proving/ProvingCourse.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"

namespace wh {
namespace {

void AppendLine(std::vector<Vector3>& out, const Vector3& from, const Vector3& to, float step) {
  const float length = Vector3::Distance(from, to);
  const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
  for (int i = 0; i < n; ++i) out.push_back(Vector3::Lerp(from, to, static_cast<float>(i) / n));
}

}  // namespace

// Angles run from +x towards +z, so pi to 0 round (40, 400) goes from x = 0 over z = 440 to x =
// 80.
void ProvingCourse::AppendArc(std::vector<Vector3>& out, float cx, float cz, float a0, float a1,
                              float step) {
  const float length = std::fabs(a1 - a0) * kTurnRadius;
  const int n = std::max(2, static_cast<int>(std::ceil(length / step)));
  for (int i = 0; i < n; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / n;
    out.push_back({cx + kTurnRadius * std::cos(a), 0.0f, cz + kTurnRadius * std::sin(a)});
  }
}

std::vector<Vector3> ProvingCourse::LapCentreLine(float step, float runOut) {
  std::vector<Vector3> line;
  const float r = kTurnRadius;
  AppendLine(line, {0, 0, kStartZ}, {0, 0, kStraightEndZ}, step);
  AppendArc(line, r, kStraightEndZ, Mathf::kPi, 0.0f, step);
  AppendLine(line, {kEastX, 0, kStraightEndZ}, {kEastX, 0, 0}, step);
  AppendArc(line, r, 0.0f, 0.0f, -Mathf::kPi, step);
  AppendLine(line, {0, 0, 0}, {0, 0, kStartZ + runOut}, step);
  line.push_back({0, 0, kStartZ + runOut});
  return line;
}

std::vector<Vector3> ProvingCourse::DrivingLine(float step, float runOut) {
  std::vector<Vector3> line = LapCentreLine(step, runOut);
  const float first = kFirstConeZ, last = ConeZ(kConeCount - 1);
  for (Vector3& p : line) {
    if (p.x < kEastX - 1.0f) continue;
    // A cosine that passes each cone on the other side, eased in and out over a spacing.
    const float phase = (first - p.z) / kConeSpacing;
    // Both ramps are 0 outside z 120 to 360, so turn points with x near 80 stay put. At z = 330
    // the shift is +2.8 m, at z = 300 it is -2.8 m.
    const float in = Mathf::Clamp01((p.z - (last - kConeSpacing)) / kConeSpacing);
    const float out = Mathf::Clamp01(((first + kConeSpacing) - p.z) / kConeSpacing);
    p.x += kSlalomOffset * std::cos(Mathf::kPi * phase) * Mathf::SmoothStep(0, 1, in) *
           Mathf::SmoothStep(0, 1, out);
  }
  return line;
}

}  // namespace wh
