/*
 * Supplies the see-through material and the mask of layers that may block the view.
 */
#include "content/camera/SeeThroughLook.h"

#include "platform/core/Engine.h"
#include "platform/render/Material.h"

namespace wh {

std::shared_ptr<Material> SeeThroughMaterial() {
  // Built on the first call; later calls share it, so a change to it shows on every blocker using
  // it.
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>(Color(0.85f, 0.88f, 0.92f, 0.25f), "SeeThrough");
    m->blendMode = Material::BlendMode::Transparent;
    return m;
  }();
  return material;
}

uint32_t SeeThroughLayerMask() {
  return Engine::Current().GetLayers().GetMask(
      {"Default", "Traffic", "AvoidCamCol", "Obstacle", "Building", "Prop"});
}

}  // namespace wh
