// The grey patterns the surface materials multiply with their colour: grain and speckle for
// asphalt and gravel, slab joints for pavements, block joints for kerbs, blades for grass,
// blotches for dirt. Each tiles, is repeatable for its seed and is made once per material.
#pragma once

#include <cstdint>
#include <memory>

namespace wh {

class Texture2D;

enum class SurfacePattern { Grain, Slabs, Blocks, Blades, Blotches, Speckle };

std::shared_ptr<Texture2D> MakeSurfaceTexture(SurfacePattern pattern, uint64_t seed);

}  // namespace wh
