// The five kinds of car the city's traffic is made of.
#include "platform/packages/traffic/TrafficCarKind.h"

namespace wh {

// Holds the fixed table of traffic car kinds and a list of their sizes alone. A row's position is
// its kind number: the manager's pool uses 0 to 3 for cars and 4 for the motorbike, so reordering
// rows changes the mix. The builder also compares the names "Van" and "Taxi" to choose body
// details.
const std::array<TrafficCarKind, kTrafficCarKindCount>& TrafficCarKinds() {
  static const std::array<TrafficCarKind, kTrafficCarKindCount> kinds{{
      {"Hatchback",
       {3.9f, 1.75f, 0.85f, 1.0f},
       1.45f,
       {0.75f, 0.15f, 0.12f},
       {0.4f, 0.4f, 0.4f},
       {0.1f, 0.1f, 0.15f},
       false},
      {"Sedan",
       {4.7f, 1.85f, 0.9f, 1.05f},
       1.45f,
       {0.2f, 0.3f, 0.6f},
       {0.5f, 0.5f, 0.5f},
       {0.1f, 0.1f, 0.15f},
       false},
      {"Taxi",
       {4.6f, 1.85f, 0.95f, 1.05f},
       1.5f,
       {0.95f, 0.75f, 0.1f},
       {0.45f, 0.45f, 0.4f},
       {0.12f, 0.12f, 0.1f},
       false},
      {"Van",
       {5.4f, 2.0f, 0.8f, 0.92f},
       2.3f,
       {0.9f, 0.9f, 0.88f},
       {0.3f, 0.3f, 0.3f},
       {0.08f, 0.08f, 0.1f},
       false},
      {"Motorbike",
       {2.2f, 0.8f, 0.9f, 1.1f},
       1.3f,
       {0.1f, 0.1f, 0.12f},
       {0.6f, 0.6f, 0.6f},
       {0.15f, 0.15f, 0.2f},
       true},
  }};
  return kinds;
}

// Sizes come in table order, so an index here is the same kind number as there.
std::vector<TrafficCarSize> TrafficCarSizes() {
  std::vector<TrafficCarSize> sizes;
  for (const TrafficCarKind& k : TrafficCarKinds()) sizes.push_back(k.size);
  return sizes;
}

}  // namespace wh
