// Merges the static meshes under a root into chunks: one mesh per material, layer and square
// cell of the ground, so a city block of a hundred buildings costs a handful of draws. The
// chunks become children of the root and the originals' renderers are switched off (their
// colliders and other components stay). See-through and dynamic meshes are left alone: the
// first must sort back to front one by one, the second are rewritten while the game runs.
#pragma once

#include <cstddef>

namespace wh {

class GameObject;

class StaticBatch {
 public:
  struct Result {
    int objectsMerged = 0;
    int chunks = 0;
    size_t trianglesBefore = 0;  // of the merged objects
    size_t trianglesAfter = 0;   // of the chunks
  };

  // `cellSize` in metres along x and z; chunks stay culled per cell. A positive
  // `lodDistance` gives each chunk a LodMesh: beyond it, every object as its box (and the boxes
  // cast the chunk's shadow at every distance).
  static Result Combine(GameObject& root, float cellSize = 80.0f, float lodDistance = 0.0f);
};

}  // namespace wh
