// The marker of the driving modes' manager scene, which the pick-and-drop and free-drive levels
// load beside the host scene; it carries no behaviour of its own.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class PickDropEnvScenesManager : public Behaviour {};

}  // namespace wh
