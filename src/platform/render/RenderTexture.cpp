// Size of a render target; the backend owns the pixels.
#include "platform/render/RenderTexture.h"

#include <algorithm>

namespace wh {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {}

}  // namespace wh
