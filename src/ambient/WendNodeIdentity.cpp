#include "ambient/WendNodeIdentity.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/pedestrians/PedestrianPlace.h"

namespace wh {

PedestrianPlace* WendNodeIdentity::Place() const {
  Transform* parent = transform->Parent();
  return parent ? parent->gameObject->GetComponent<PedestrianPlace>() : nullptr;
}

void WendNodeIdentity::Start() {
  if (PedestrianPlace* place = Place()) SpecialSpawn = place->specialPedestrianName != "Human";
  // A node is data the walkers and the spawner read; there is nothing for it to do per frame,
  // and a city has hundreds of them.
  SetEnabled(false);
}

}  // namespace wh
