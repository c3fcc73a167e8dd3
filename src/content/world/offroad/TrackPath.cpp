#include "content/world/offroad/TrackPath.h"

#include <algorithm>
#include <cmath>

namespace wh {

std::vector<Vector3> RoundTrack(std::vector<Vector3> points, float spacing) {
  for (int pass = 0; pass < 4 && points.size() > 2; ++pass) {
    std::vector<Vector3> cut{points.front()};
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Vector3 a = points[i], b = points[i + 1];
      if (i > 0) cut.push_back(a * 0.75f + b * 0.25f);
      if (i + 2 < points.size()) cut.push_back(a * 0.25f + b * 0.75f);
    }
    cut.push_back(points.back());
    points = std::move(cut);
  }
  float length = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) length += Vector3::Distance(points[i - 1], points[i]);
  // Points far beyond any map overflow the length; a track that long is a typo and stays as
  // drawn. A very long one is sampled coarser rather than filling memory.
  if (!std::isfinite(length) || !(spacing > 0.0f)) return points;
  constexpr double kMostSteps = 100000.0;
  const int steps = static_cast<int>(
      std::clamp(std::round(static_cast<double>(length) / spacing), 1.0, kMostSteps));
  std::vector<Vector3> even;
  size_t seg = 0;
  float segStart = 0.0f;
  for (int k = 0; k <= steps; ++k) {
    const float s = length * static_cast<float>(k) / static_cast<float>(steps);
    while (seg + 2 < points.size() &&
           segStart + Vector3::Distance(points[seg], points[seg + 1]) < s) {
      segStart += Vector3::Distance(points[seg], points[seg + 1]);
      ++seg;
    }
    const float segLength = Vector3::Distance(points[seg], points[seg + 1]);
    const float t = segLength > 0.0f ? std::clamp((s - segStart) / segLength, 0.0f, 1.0f) : 0.0f;
    even.push_back(Vector3::Lerp(points[seg], points[seg + 1], t));
  }
  return even;
}

}  // namespace wh
