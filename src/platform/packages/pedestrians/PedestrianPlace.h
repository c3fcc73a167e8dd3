// The marker on a node's parent: whether spawning may use the place now, and which special
// pedestrian it is for ("Human" for ordinary places).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace wh {

class PedestrianPlace : public Component {
 public:
  bool active = true;
  std::string specialPedestrianName = "Human";
};

}  // namespace wh
