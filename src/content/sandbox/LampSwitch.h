// Toggles a lamp object on a key press or the console command "sandbox.toggle".
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class LampSwitch : public Behaviour {
 public:
  Ref<GameObject> lamp;
  Key toggleKey = Key::Space;
  int toggles = 0;

  void Toggle();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace wh
