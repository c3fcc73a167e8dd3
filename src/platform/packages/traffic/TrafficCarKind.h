// The kinds of traffic car: sizes, colours by day and night, and the look of their bodies.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/packages/traffic/TrafficSimulation.h"

namespace wh {

struct TrafficCarKind {
  std::string_view name;
  TrafficCarSize size;
  float height;
  Color body;
  Color dayColor;    // the paint's specular colour by day
  Color nightColor;  // and at night
  bool isBike;
};

inline constexpr int kTrafficCarKindCount = 5;
const std::array<TrafficCarKind, kTrafficCarKindCount>& TrafficCarKinds();
std::vector<TrafficCarSize> TrafficCarSizes();

}  // namespace wh
