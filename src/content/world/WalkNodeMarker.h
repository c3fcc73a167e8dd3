// The renderer of a pedestrian node: a person-sized box standing on the node that nothing draws.
// It stays out of the render world (a city has thousands of nodes, and every renderer there is
// culled each frame and scanned whenever any renderer comes or goes); the spawner only asks
// whether its box is in a camera's view.
#pragma once

#include "platform/render/Renderer.h"

namespace wh {

class WalkNodeMarker : public Renderer {
 public:
  static constexpr float kHalfWidth = 0.4f, kHeight = 1.8f;

  Bounds WorldBounds() const override;

 protected:
  void OnEnable() override {}
  void OnDisable() override {}
};

}  // namespace wh
