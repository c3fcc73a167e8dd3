// The bus's visual companions of driving: the cab's steering wheel follows the steering, the
// brake-lamp glows brighten while braking, the reversing-lamp glows light in reverse, and the
// turn-indicator glows blink on command from the scene's vehicle registry.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Quaternion.h"
#include "platform/render/LensFlare.h"

namespace wh {

class Material;
class Renderer;
class Torv_CarControllerV3;
class VehicleInput;

class VParticleEffects : public Behaviour {
 public:
  Transform* steeringWheel = nullptr;
  // Wheel turn from lock to lock.
  float degreesOfRotation = 420.0f;
  // A brake-lamp material swap kept with the template's settings; the glows do the lighting.
  Renderer* brakesRenderer = nullptr;
  int brakesMaterialIndex = 0;
  std::shared_ptr<Material> brakesOnMaterial;
  std::shared_ptr<Material> brakesOffMaterial;
  std::vector<LensFlare*> brakeLights;
  // White glows lit while the reverse gear is in or the bus is driven backwards.
  std::vector<LensFlare*> reverseLights;
  std::vector<LensFlare*> leftIndicators;
  std::vector<LensFlare*> rightIndicators;
  // Seconds between two toggles of a blinking side.
  float indicatorBlinkDelay = 0.5f;

  // Each first switches every indicator off, then blinks its side (or both).
  void PlayLeftIndicator() { PlayIndicator(kLeft); }
  void PlayRightIndicator() { PlayIndicator(kRight); }
  void PlayAllIndicators() { PlayIndicator(kBoth); }
  void OffAllIndicators();
  bool IndicatorsBlinking() const { return IsRoutineRunning(indicatorsCo); }
  // Reverse gear in, or the bus driven backwards by whoever holds its inputs.
  bool Reversing() const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  enum Side { kLeft = 0, kRight = 1, kBoth = 2 };
  void PlayIndicator(Side side);
  Routine Blink(Side side);
  static void Toggle(std::vector<LensFlare*>& flares);

  void LightReverse(bool reversing);

  Torv_CarControllerV3* m_vehicle = nullptr;
  VehicleInput* m_input = nullptr;
  bool m_prevBrakes = false;
  // What the reverse glows show: -1 before the first frame, so it sets them whatever they were.
  int m_shownReverse = -1;
  float steerAngleCurrent = 0.0f;
  Quaternion rot = Quaternion::Identity();
  bool rotTaken_ = false;
  RoutineHandle indicatorsCo;
};

}  // namespace wh
