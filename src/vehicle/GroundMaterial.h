// What the tyres feel on a kind of ground: grip and rolling drag for a physics material, and
// the tyre marks and particles drawn on it.
#pragma once

#include <memory>

namespace wh {

class PhysicMaterial;
class TireMarksRenderer;
class TireParticleEmitter;

struct GroundMaterial {
  enum class SurfaceType { Hard = 0, Soft = 1 };

  std::shared_ptr<PhysicMaterial> physicMaterial;
  float grip = 1.0f;
  float drag = 0.1f;
  TireMarksRenderer* marksRenderer = nullptr;
  TireParticleEmitter* particleEmitter = nullptr;
  SurfaceType surfaceType = SurfaceType::Hard;
};

}  // namespace wh
