// Counting overlapping pairs of cars: a sweep along x + z, and separating axes for the pairs it
// finds close.
#include <algorithm>
#include <cmath>

#include "platform/packages/traffic/TrafficSimulation.h"

namespace wh {

namespace {

// Separating axes of two footprint rectangles.
bool Footprints(const TrafficCar& a, const TrafficCar& b) {
  Vector3 d = b.position - a.position;
  const TrafficCar* both[2] = {&a, &b};
  auto reach = [](const TrafficCar& car, const Vector3& axis) {
    Vector3 right{car.heading.z, 0.0f, -car.heading.x};
    return 0.5f * car.length * std::fabs(Vector3::Dot(car.heading, axis)) +
           0.5f * car.width * std::fabs(Vector3::Dot(right, axis));
  };
  for (const TrafficCar* c : both) {
    Vector3 axes[2] = {c->heading, Vector3{c->heading.z, 0.0f, -c->heading.x}};
    for (const Vector3& axis : axes) {
      if (std::fabs(Vector3::Dot(d, axis)) > reach(a, axis) + reach(b, axis)) return false;
    }
  }
  return true;
}

}  // namespace

int TrafficSimulation::CountOverlaps() const {
  // Sweep along the diagonal x + z: cars on a grid's straight road share an x or a z but never
  // both, and two touching cars differ in x + z by at most sqrt(2) of a car length (1.5 is kept
  // for rounding).
  // The last call's order is kept: cars move little in between, so the sort has little to do.
  auto diagonal = [this](int i) { return cars_[i].position.x + cars_[i].position.z; };
  size_t kept = 0;
  for (int i : overlapOrder_) {
    if (cars_[i].active) overlapOrder_[kept++] = i;
  }
  overlapOrder_.resize(kept);
  std::fill(overlapListed_.begin(), overlapListed_.end(), 0);
  for (int i : overlapOrder_) overlapListed_[static_cast<size_t>(i)] = 1;
  float longest = 0.0f;
  for (size_t i = 0; i < slotsInUse_; ++i) {
    if (!cars_[i].active) continue;
    if (!overlapListed_[i]) overlapOrder_.push_back(static_cast<int>(i));
    longest = std::max(longest, cars_[i].length);
  }
  for (size_t a = 1; a < overlapOrder_.size(); ++a) {
    int car = overlapOrder_[a];
    size_t b = a;
    for (; b > 0 && diagonal(overlapOrder_[b - 1]) > diagonal(car); --b) {
      overlapOrder_[b] = overlapOrder_[b - 1];
    }
    overlapOrder_[b] = car;
  }
  const float window = 1.5f * longest;
  int count = 0;
  for (size_t a = 0; a < overlapOrder_.size(); ++a) {
    const TrafficCar& first = cars_[overlapOrder_[a]];
    for (size_t b = a + 1; b < overlapOrder_.size(); ++b) {
      const TrafficCar& second = cars_[overlapOrder_[b]];
      if (diagonal(overlapOrder_[b]) - diagonal(overlapOrder_[a]) > window) break;
      float reach = 0.5f * (first.length + second.length);
      if ((first.position - second.position).SqrMagnitude() > reach * reach) continue;
      count += Footprints(first, second);
    }
  }
  return count;
}

}  // namespace wh
