// Base of the components that put something on screen from a material list: mesh renderers
// and line renderers. Reading GetMaterial() gives the renderer its own copy first, so changing
// one bus's glass leaves the shared material of the others alone.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/core/Matrix4x4.h"

namespace wh {

class Material;

class Renderer : public Component {
 public:
  ~Renderer() override;

  // The materials as assigned (shared with whoever else uses them).
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
  std::shared_ptr<Material> SharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
  }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // Replaces the material at `index` (the list grows as needed).
  void SetSharedMaterial(size_t index, std::shared_ptr<Material> material);

  // This renderer's own copy of material `index` (made on first use), or null past the end.
  Material* GetMaterial(size_t index = 0);
  // Own copies of every material.
  std::vector<Material*> GetMaterials();

  // World-space box around what it draws.
  virtual Bounds WorldBounds() const = 0;

  // Whether it casts the sun's shadow (when opaque). Flat ground wider than the shadow map
  // never does: it could only shade what lies under it.
  bool castShadows = true;
  // Enabled, active, and inside the view of at least one enabled camera (layer distances
  // included). Computed from the cameras' maths, so it answers headless too.
  bool IsVisible() const;

  // A world box enclosing `local` transformed by `m`.
  static Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> ownCopy_;
};

}  // namespace wh
