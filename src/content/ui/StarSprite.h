// A white five-pointed star, point up and soft at its edges, that an image tints with its
// colour; made once and shared.
#pragma once

#include <memory>

namespace wh {

class Sprite;

std::shared_ptr<const Sprite> StarSprite();

}  // namespace wh
