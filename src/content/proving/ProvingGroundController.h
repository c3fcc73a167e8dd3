// Runs the proving ground: spawns the bus through the level manager at the start, hands it to
// the camera and the interface, keeps the rain above the camera, and reports what happens.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class ProvingCamera;
class ProvingBusDriver;
class Text;

class ProvingGroundController : public Behaviour {
 public:
  // Set in the scene.
  ProvingCamera* playerCamera = nullptr;
  Ref<Text> speedText;
  Ref<Text> gearText;
  Transform* rain = nullptr;
  bool night = false;

  static ProvingGroundController* Instance() { return instance_; }
  // The spawned bus, or null before the start (or when the level has no bus).
  ProvingBusDriver* Bus() const;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static inline ProvingGroundController* instance_ = nullptr;
  Ref<GameObject> bus_;
};

}  // namespace wh
