// The drawn ground of a heightfield: square chunks (culled one by one) of the same triangles
// the terrain collider uses, coloured grass, dirt or rock by slope and height, each with a
// coarser stand-in far away whose skirts hide the cracks where it meets a finer neighbour.
#pragma once

#include <cstdint>

namespace wh {

struct TerrainHeights;
class Transform;
struct Vector3;

struct TerrainChunkOptions {
  int cellsPerChunk = 32;
  // Every n-th sample in the far stand-in.
  int farStep = 4;
  float farDistance = 260.0f;
  // Below this height (the river's banks) the ground is muddy.
  float wetBelow = -1e9f;
  uint64_t seed = 1;
};

class TerrainChunks {
 public:
  // Chunks as children of `parent`, sample (0, 0) at `origin` (in the parent's space).
  static int Build(Transform* parent, const TerrainHeights& heights, const Vector3& origin,
                   const TerrainChunkOptions& options);
};

}  // namespace wh
