// A driver for scripted and demo runs of free drive: keeps the player's bus on its lane of the
// road network at a steady speed through the bus's external input, taking a random exit at each
// junction. Console: "drive.follow-road on|off", and "world.inside", which fails when the bus
// has left the world's drivable area.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Random.h"
#include "platform/packages/roads/RoadLane.h"

namespace wh {

class RoadNetwork;
class VehicleInput;

class RoadFollowDriver : public Behaviour {
 public:
  std::shared_ptr<RoadNetwork> network;
  float cruiseSpeed = 9.0f;  // m/s
  float lookAhead = 12.0f;   // metres along the lane to steer at
  // Degrees off the aim at which the steering is full.
  float fullSteerAngle = 35.0f;
  // The drivable area; "world.inside" checks the bus against it.
  float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
  bool driving = false;

  void FixedUpdate() override;

  // Registers the console commands for the driver of the scene.
  void Awake() override;
  void OnDestroy() override;

 private:
  Transform* Bus() const;
  void Follow(Transform& bus, VehicleInput& input);
  Vector3 PointAhead(float ahead);
  int ChooseNext(int lane);
  float Project(const RoadLane& lane, const Vector3& p) const;

  int lane_ = kNoLane;
  float s_ = 0.0f;
  int next_ = kNoLane;
  Rng rng_{11};
};

}  // namespace wh
