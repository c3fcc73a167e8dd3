// Vehicle frame from the wheel centres.
#include "vehicle/VehicleFrame.h"

#include <cmath>

namespace wh {

VehicleFrame VehicleFrame::FromWheelPositions(std::span<const Vector3> localCentres) {
  VehicleFrame frame;
  if (localCentres.empty()) return frame;
  // Sums in double: the mean of equal coordinates must come out exactly equal to them, or
  // wheels on one line would fall on both sides of the middle.
  double sumZ = 0.0, sumY = 0.0;
  for (const Vector3& p : localCentres) {
    sumZ += p.z;
    sumY += p.y;
  }
  const double n = static_cast<double>(localCentres.size());
  frame.middlePoint = static_cast<float>(sumZ / n);
  frame.baseHeight = static_cast<float>(sumY / n);

  double frontZ = 0.0, frontX = 0.0, rearZ = 0.0, rearX = 0.0;
  int front = 0, rear = 0;
  for (const Vector3& p : localCentres) {
    if (p.z >= frame.middlePoint) {
      frontZ += p.z;
      frontX += std::fabs(p.x);
      ++front;
    } else {
      rearZ += p.z;
      rearX += std::fabs(p.x);
      ++rear;
    }
  }
  frame.frontPosition = static_cast<float>(frontZ / front);
  frame.frontWidth = static_cast<float>(frontX / front);
  if (rear > 0) {
    frame.rearPosition = static_cast<float>(rearZ / rear);
    frame.rearWidth = static_cast<float>(rearX / rear);
  } else {
    frame.rearPosition = frame.frontPosition;
    frame.rearWidth = frame.frontWidth;
  }
  return frame;
}

}  // namespace wh
