// Parked cars wear the traffic's liveries too: one of their kind's, drawn once from the car's own
// seed when the car is put down, so the same place always shows the same car. The textures are
// the traffic's, painted once per engine; nothing changes afterwards, so it costs no frame time.
#pragma once

#include <cstdint>

namespace wh {

class GameObject;

class ParkedCarLiveries {
 public:
  // Puts a livery on a car the traffic car builder made: on its body paint, which then shows
  // the livery's colours lit in the kind's highlight for the selected time of day. A kind
  // without liveries keeps its plain paint.
  static void Dress(GameObject& car, uint64_t seed);
};

}  // namespace wh
