// Shows a texture that a camera renders into (the minimap), tinted by its colour. Without a
// drawn texture (headless, or before the camera's first frame) it shows nothing.
#pragma once

#include <memory>

#include "platform/ui/Graphic.h"

namespace wh {

class RenderTexture;

class RawImage : public Graphic {
 public:
  RawImage() { raycastTarget = false; }

  std::shared_ptr<const RenderTexture> texture;

  std::unique_ptr<Component> Clone() const override;
};

}  // namespace wh
