// Per wheel of the bus, tyre marks and tyre smoke or dust through the marks renderer and the
// particle emitter that the ground material under the wheel names.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace wh {

class TireMarksRenderer;
class TireParticleEmitter;
class Torv_CarControllerV3;

class VTyreParticles : public Behaviour {
 public:
  struct TireFxData {
    TireMarksRenderer* lastRenderer = nullptr;
    // The mark ending this wheel's strip, -1 when no strip runs.
    int lastMarksIndex = -1;
    // Seconds since the last mark.
    float marksDelta = 0.0f;
    TireParticleEmitter* lastEmitter = nullptr;
    float lastParticleTime = -1.0f;
    // Seconds of skidding built up, which make the smoke thicker.
    float slipTime = 0.0f;
  };

  float tireWidth = 0.2f;
  float minSlip = 1.0f;
  float maxSlip = 5.0f;
  float intensity = 1.0f;
  // At most one mark per wheel this often.
  float updateInterval = 0.02f;
  float minIntensityTime = 0.5f;
  float maxIntensityTime = 6.0f;
  float limitIntensityTime = 10.0f;

  const std::vector<TireFxData>& FxData() const { return m_fxData; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void UpdateTireMarks(size_t wheel, TireFxData& fx, float dt);
  void UpdateTireParticles(size_t wheel, TireFxData& fx, float dt);

  static constexpr uint64_t kRandomStream = 2607;

  Torv_CarControllerV3* m_vehicle = nullptr;
  std::vector<TireFxData> m_fxData;
  Rng m_rng;
};

}  // namespace wh
