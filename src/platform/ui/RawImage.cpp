/*
 * Clones a raw image; the copy shares the original's texture.
 */
#include "platform/ui/RawImage.h"

namespace wh {

std::unique_ptr<Component> RawImage::Clone() const {
  auto copy = std::make_unique<RawImage>();
  CopyGraphicTo(*copy);
  copy->texture = texture;
  return copy;
}

}  // namespace wh
