// The register of walkers.
#include "platform/packages/pedestrians/PedestrianCrowd.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/packages/pedestrians/PedestrianAgent.h"

namespace wh {

// The engine is asked first and a crowd is added only when it has none, so later calls reach the
// same list of walkers.
PedestrianCrowd& PedestrianCrowd::Current() {
  Engine& engine = Engine::Current();
  if (auto* crowd = engine.GetSystem<PedestrianCrowd>()) return *crowd;
  auto& crowd = engine.AddSystem(std::make_unique<PedestrianCrowd>());
  crowd.agents_.reserve(256);
  return crowd;
}

void PedestrianCrowd::Add(PedestrianAgent* agent) {
  // The search keeps each pointer in the list once; a second entry would make SoundHorn tell the
  // same walker twice.
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void PedestrianCrowd::Remove(PedestrianAgent* agent) {
  // Removing an agent that is not listed changes nothing.
  agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

void PedestrianCrowd::SoundHorn(const Vector3& from, const Vector3& heading, float radius) {
  for (PedestrianAgent* agent : agents_) {
    if (Vector3::Distance(agent->transform->Position(), from) <= radius) {
      agent->HearHorn(from, heading);
    }
  }
}

}  // namespace wh
