// Runs the proving ground: spawns the bus through the level manager (which hands it to the
// camera rig), points the rig's interior view at the driver's seat, shows the cab or the body
// to suit the view, keeps the rain above the camera and the speed and gear on screen.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class Torv_Camera;
class ProvingBus;
class Renderer;
class Text;

class ProvingGroundController : public Behaviour {
 public:
  // The view a new proving ground starts in (the command line's --view).
  static inline bool StartInInterior = false;

  // Set in the scene.
  Torv_Camera* rig = nullptr;
  // The driving panel's speed text: speed and gear.
  Ref<Text> speedText;
  Transform* rain = nullptr;
  bool night = false;

  static ProvingGroundController* Instance() { return instance_; }
  // The spawned bus, or null before the start (or when the level has no bus).
  ProvingBus* Bus() const;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static inline ProvingGroundController* instance_ = nullptr;
  Ref<GameObject> bus_;
  // The bus's own look (body, glass, tyres), hidden from the driver's seat.
  std::vector<Ref<Renderer>> outside_;
  int shownInside_ = -1;  // whether the cab (1) or the body (0) is shown; -1 not yet
};

}  // namespace wh
