// Keeps a bus inside the world: remembers the last pose in which it stood on its wheels, and
// tells when its state has become non-finite or has left the world, so that it can be put back.
#pragma once

#include <string_view>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace wh {

class VehicleSafetyNet {
 public:
  enum class Verdict { Good, NonFinite, OutOfWorld };

  struct Pose {
    Vector3 position;
    Quaternion rotation;
  };

  // Where the world ends for a bus: below the floor, beyond the distance from the origin, or
  // faster than any bus can drive, it has fallen out or been thrown out.
  struct Limits {
    float floorHeight = -50.0f;
    float maxDistance = 20000.0f;
    float maxSpeed = 300.0f;
    float maxAngularSpeed = 100.0f;
  };

  static Verdict Judge(const Pose& pose, const Vector3& velocity, const Vector3& angularVelocity,
                       const Limits& limits);
  static std::string_view Describe(Verdict verdict);
  // The same place turned upright at the same heading (identity when the heading is unusable).
  static Quaternion UprightAtHeading(const Quaternion& rotation);

  // Starts over from a pose known to be good (the spawn pose), when it is finite.
  void Start(const Pose& pose);
  void Remember(const Pose& pose) { lastGood_ = pose; }
  const Pose& LastGood() const { return lastGood_; }

  // Whether a put-back at `now` (seconds) gets a log line: the first, then at most one a
  // second, so a bus that keeps failing does not flood the log. `unlogged` is how many were
  // put back without one since the last line.
  bool ShouldLog(double now, int& unlogged);

 private:
  Pose lastGood_{Vector3::Zero(), Quaternion::Identity()};
  double lastLogTime_ = 0.0;
  bool logged_ = false;
  int unlogged_ = 0;
};

}  // namespace wh
