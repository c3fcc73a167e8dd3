// The tunables of the traffic simulation: how many cars, where they appear and vanish, and how
// their drivers follow, brake and wait.
#pragma once

namespace wh {

struct TrafficSettings {
  int targetCount = 30;
  int capacity = 128;              // cars held; the target count never exceeds it
  float spawnMinDistance = 60.0f;  // never closer to the player than this
  float spawnMaxDistance = 170.0f;
  float despawnDistance = 220.0f;  // removed beyond this, when out of view
  float viewHalfAngleCos = 0.5f;   // cos of the half angle of the camera's cone (60 degrees)
  float viewDistance = 400.0f;
  int spawnAttemptsPerStep = 3;
  // Beyond this from the player and out of view a car moves only every few steps.
  float slowStepDistance = 1e9f;
  int slowStepEvery = 4;
  // Car following (intelligent driver model).
  float maxAcceleration = 1.8f;
  float comfortableDeceleration = 2.5f;
  float maxDeceleration = 8.0f;
  float standstillGap = 2.5f;
  float timeHeadway = 1.3f;
  float lookAhead = 90.0f;
  // Junctions.
  float giveWaySeconds = 4.0f;  // time gap a car giving way wants from a priority car
  float hitWaitSeconds = 4.0f;
  // Lanes.
  float lateralSpeed = 1.2f;          // m/s sideways while changing lanes or pulling out
  float safeDeceleration = 3.0f;      // no car is made to brake harder by a change of lanes
  float passingGain = 0.5f;           // m/s^2 a change of lanes must win to be worth it
  float overtakeAfterSeconds = 2.0f;  // stood behind a standing car or bus this long
};

}  // namespace wh
