// The grip and rolling drag of each ground surface for the proving ground's bus. The scene holds
// one set per weather; the set whose object is active is the one wheels read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace wh {

class PhysicMaterial;

class SurfaceGripSet : public Component {
 public:
  struct Surface {
    std::shared_ptr<PhysicMaterial> material;
    float grip = 1.0f;  // scales the tyres' friction curves
    float drag = 0.0f;  // rolling drag as a share of the weight on the wheel
  };

  // Set in the scene. Surfaces not listed (and wheels in the air) get `fallback`.
  std::vector<Surface> surfaces;
  Surface fallback;

  // The set of the active ground, or null when no set is active.
  static SurfaceGripSet* Active() { return active_; }
  const Surface& For(const PhysicMaterial* material) const;

  std::unique_ptr<Component> Clone() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline SurfaceGripSet* active_ = nullptr;
};

}  // namespace wh
