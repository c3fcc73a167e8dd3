// The people who wait at the stops of a pick-and-drop level: a pool of distinct figures, each a
// walking, sitting passenger with its follower, trigger body, blob shadow and body layer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Prefab.h"

namespace wh {

inline constexpr int kPassengerTemplateCount = 12;

// `kPassengerTemplateCount` templates, men, women and children, all looking different; the
// same seed gives the same crowd.
std::vector<Prefab> BuildPassengerTemplates(uint64_t seed);

}  // namespace wh
