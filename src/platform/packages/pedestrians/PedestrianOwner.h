// What a pedestrian agent asks of the manager that owns it: the tuning it walks by, the
// player's bus it reacts to, and calls when it dies and when a vehicle ran it over.
#pragma once

namespace wh {

class PedestrianAgent;
class Transform;

struct PedestrianTuning {
  float FleeSpeed = 5.0f;
  float DangerZone = 50.0f;
  float DeathSpeed = 5.0f;  // metres per second of the bus at the hit
  float corpseDuration = 5.0f;
  float ZebraCrossWaitTime = 5.0f;
  // Chance in percent that a walker takes a crossing where there is one.
  float CrossChance = 50.0f;
};

class PedestrianOwner {
 public:
  virtual ~PedestrianOwner() = default;
  virtual const PedestrianTuning& Tuning() const = 0;
  // The bus the walkers step aside from; may be null.
  virtual Transform* PlayerTransform() const = 0;
  virtual void OnPedestrianKilled(PedestrianAgent& pedestrian) = 0;
  // Told after OnPedestrianKilled when the death came from being struck by a vehicle.
  virtual void OnPedestrianRunOver(PedestrianAgent& pedestrian) { (void)pedestrian; }
};

}  // namespace wh
