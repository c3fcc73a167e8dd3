// Adapts one bus to its level and to the camera: the night headlights and the rain effects for
// the chosen time of day and weather, the parts shown from outside or from the two interior
// views, the speedometer needle, and the nodes the camera aims at.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace wh {

class Material;
class ParticleSystem;
class Renderer;
class Torv_CarControllerV3;
class VParticleEffects;

class VehicleProperties : public Behaviour {
 public:
  // Interior steering-wheel turn from lock to lock, and the outside wheel's.
  static constexpr float kInteriorWheelDegrees = 600.0f;
  static constexpr float kExteriorWheelDegrees = 200.0f;
  // Seconds between two looks at whether the wheel spray should run.
  static constexpr float kSprayCheckDelay = 0.2f;
  // The spray starts above this speed and stops at or below the second (m/s).
  static constexpr float kSprayOnSpeed = 2.5f;
  static constexpr float kSprayOffSpeed = 5.0f;

  int glassMaterialIndex = 0;
  Ref<Renderer> vehicleBody;
  float orgGlassColorAlpha = 1.0f;
  Material* glassMaterial = nullptr;
  Ref<VParticleEffects> vParticleEffects;
  Ref<GameObject> _driver;
  Ref<GameObject> _steeringInt;
  Ref<GameObject> _steerExt;
  // Children "LeftMirror" and "RightMirror", each with the mirror glass as its first child.
  Ref<GameObject> _sideMirrors;
  Ref<GameObject> _lights;
  Ref<GameObject> _singleBusBody;
  Ref<GameObject> _rainStuff;
  Ref<GameObject> _headLightEffect;
  Prefab _rsPrefab;
  Ref<Transform> _camTargetY;
  Ref<Transform> _camTarget;
  Ref<Transform> _busBodyParent;
  Ref<Torv_CarControllerV3> _vehicle;
  std::vector<Ref<ParticleSystem>> _dayFourWheelsRainPS;
  std::vector<Ref<ParticleSystem>> _nightFourWheelsRainPS;
  std::vector<Ref<ParticleSystem>> _fourWheelsRainPS;
  Ref<Transform> _speedNeedle;
  bool _isRainyMode = false;
  float _delayInPSCheck = 0.0f;
  bool _rainWheelPSActive = false;
  // The painted hull, drawn only from outside: it is one closed shell whose floor-side faces
  // would show in the cabin (optional).
  Ref<GameObject> _exteriorBody;

  // 0 for an exterior view, 1 for the first interior view, 2 for the second.
  void ApplyCamChangeSettings(int intCamCount);
  // The rainy mirror looks, put on the glass of "LeftMirror" and "RightMirror".
  void RainSettingsForMirrors(std::shared_ptr<Material> left, std::shared_ptr<Material> right);
  Transform* GetCamTaregt() const { return _camTarget.Get(); }
  Transform* GetCamTargetY() const { return _camTargetY.Get(); }
  // Moves the camera height node along its own up axis.
  void SetCamTargetYOffset(float offset);

  // The needle's z angle for a speed in m/s: 6 degrees per m/s, full scale at 280 degrees.
  static float NeedleAngle(float speed);

 protected:
  void Start() override;
  void Update() override;

 private:
  void TakeGlass();
  void ApplyWeather();
  void CheckWheelSpray();
};

}  // namespace wh
