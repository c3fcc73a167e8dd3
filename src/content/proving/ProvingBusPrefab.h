// The city bus the proving ground spawns: a 12 t, 12 m body on four wheel colliders with
// ProvingBusDriver, lamps and sounds. It gives way to the vehicle prefabs once they drive.
#pragma once

#include "platform/core/Prefab.h"

namespace wh {

Prefab MakeProvingBusPrefab();

}  // namespace wh
