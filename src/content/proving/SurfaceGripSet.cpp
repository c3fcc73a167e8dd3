/*
 * Looks up grip and drag by the material under a wheel, while enabling and disabling keep one
 * static pointer on the current set. Materials match by identity, not by content.
 */
#include "content/proving/SurfaceGripSet.h"

#include "platform/core/Log.h"

namespace wh {

const SurfaceGripSet::Surface& SurfaceGripSet::For(const PhysicMaterial* material) const {
  for (const Surface& s : surfaces) {
    if (s.material.get() == material) return s;
  }
  return fallback;
}

void SurfaceGripSet::OnEnable() {
  if (active_ && active_ != this) {
    Log::Warning("Two ground sets are active; '{}' replaces '{}'", gameObject->name,
                 active_->gameObject->name);
  }
  active_ = this;
}

void SurfaceGripSet::OnDisable() {
  // A set that was already replaced must not clear its successor's pointer.
  if (active_ == this) active_ = nullptr;
}

std::unique_ptr<Component> SurfaceGripSet::Clone() const {
  auto copy = std::make_unique<SurfaceGripSet>();
  copy->surfaces = surfaces;
  copy->fallback = fallback;
  return copy;
}

}  // namespace wh
