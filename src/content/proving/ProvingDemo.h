// The proving ground's demo drive: loads the scene and drives the city bus through its vehicle
// input (full throttle down the straight, a stop in the braking zone, the banked turn, the
// slalom and the rest of the lap, then parks), writing a short transcript as it goes.
#pragma once

#include <iosfwd>
#include <string>

namespace wh {

class Engine;

struct ProvingDemoResult {
  bool lapComplete = false;
  double simulatedSeconds = 0.0;
  // Speed as the bus's centre reached the braking zone (the end of the acceleration run).
  float straightEndKmh = 0.0f;
  // Where the bus's centre came to rest under braking.
  float stopZ = 0.0f;
  bool stoppedInZone = false;
  int impacts = 0;
  std::string failure;  // "" when the drive went as planned

  bool Ok() const { return failure.empty(); }
};

// Runs the demo on `engine` (with the game content registered). Stops with a failure after
// `timeLimit` simulated seconds.
ProvingDemoResult RunProvingDemo(Engine& engine, std::ostream& transcript,
                                 double timeLimit = 400.0);

}  // namespace wh
