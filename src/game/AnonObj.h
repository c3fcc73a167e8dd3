// The start-up component of a city or off-road environment scene: readies the world for the
// chosen weather and level, picks the free-drive start pose, lays out the cash pickups and
// hands over to the driving-mode manager.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class AnonObj : public Behaviour {
 public:
  struct LevelEnvParts {
    std::vector<Ref<GameObject>> Objs;
  };

  Ref<GameObject> _obj;
  Ref<GameObject> _rainyRoads;
  Ref<GameObject> _dryRoads;
  std::vector<LevelEnvParts> _levelEnvParts;
  int _activeLevelNo = 0;
  Ref<Transform> _freeRoamPos;
  Ref<GameObject> _freeRoamOnRoadItems;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ChooseRoads();
  void HideLevelParts(int levelNo);
  Routine StartLevelSound();
};

}  // namespace wh
