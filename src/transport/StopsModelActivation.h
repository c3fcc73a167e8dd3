// On a stop's own model: whenever the model shows, the stand-in models it replaces are hidden.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class StopsModelActivation : public Behaviour {
 public:
  std::vector<Ref<GameObject>> _modelReplacment;

  void OnEnable() override;
};

}  // namespace wh
