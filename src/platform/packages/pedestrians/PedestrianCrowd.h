// The walkers out in the scene, kept by the engine so that they can keep apart from each
// other and hear a horn. Added to the engine by the first pedestrian that needs it.
#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Vector3.h"

namespace wh {

class PedestrianAgent;

class PedestrianCrowd : public EngineSystem {
 public:
  static PedestrianCrowd& Current();

  void Add(PedestrianAgent* agent);
  void Remove(PedestrianAgent* agent);
  const std::vector<PedestrianAgent*>& Agents() const { return agents_; }
  // Every living walker within `radius` of the horn gets out of the way.
  void SoundHorn(const Vector3& from, const Vector3& heading, float radius);

 private:
  std::vector<PedestrianAgent*> agents_;
};

}  // namespace wh
