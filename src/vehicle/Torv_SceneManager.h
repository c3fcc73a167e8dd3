// The scene's vehicle registry: which bus the player drives, which camera rig follows it, and
// the dispatch of turn-indicator commands to the bus's lamps.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "vehicle/ParameterlessEvent.h"
#include "vehicle/VParticleEffects.h"

namespace wh {

class CameraRigControls;
class Torv_Camera;

class Torv_SceneManager : public Behaviour {
 public:
  enum class Indicator { left = 0, right = 1, all = 2, off = 3 };
  // What an indicator command does to the bus's lamps.
  enum class LampCommand { None, SwitchOff, PlayLeft, PlayRight, PlayAll, OffAll };

  // The registered registry; without one, the first one found among the scene's objects, and
  // without any, a new object "_TorvSceneManager" carrying a fresh registry.
  static Torv_SceneManager* Instance();
  // The registered registry or null, without finding or creating one.
  static Torv_SceneManager* InstanceOrNull();

  Ref<Transform> activePlayerVehicle;
  // The player camera rig, assigned in the scene.
  Ref<Torv_Camera> activeCamera;
  Ref<Transform> lastActivePlayerVehicle;
  // The player bus's lamps: taken from the bus at the registry's creation when the bus is
  // already set, otherwise set by the scene.
  Ref<VParticleEffects> vParticle;
  Indicator indicator = Indicator::off;

  static inline ParameterlessEvent OnVehicleChanged;

  // The active camera rig as the bus's controls see it, or null.
  CameraRigControls* ActiveCameraControls() const;

  void RegisterPlayer(Transform* playerVehicle);
  void GetIndicatorInput(Indicator ind);
  // The lamp command of `ind` given the stored indicator, which it updates.
  static LampCommand ResolveIndicator(Indicator& stored, Indicator ind);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  static inline Ref<Torv_SceneManager> instance_;
};

}  // namespace wh
