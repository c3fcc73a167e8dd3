// Ground heights on a regular grid: `columns` samples along x by `rows` along z, `cellSize`
// metres apart, sample (0, 0) at the local origin. Each cell is two triangles split along the
// diagonal from (x + 1, z) to (x, z + 1), the way the terrain collider and the terrain's mesh
// both cut it, so a height read here is the height the wheels roll on.
#pragma once

#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

struct TerrainHeights {
  int columns = 0;
  int rows = 0;
  float cellSize = 1.0f;
  // Row by row: heights[z * columns + x].
  std::vector<float> heights;

  TerrainHeights() = default;
  TerrainHeights(int columns_, int rows_, float cellSize_, float fill = 0.0f);

  bool Valid() const;
  float& At(int x, int z) { return heights[static_cast<size_t>(z * columns + x)]; }
  float At(int x, int z) const { return heights[static_cast<size_t>(z * columns + x)]; }
  float Width() const { return static_cast<float>(columns - 1) * cellSize; }
  float Depth() const { return static_cast<float>(rows - 1) * cellSize; }
  float MinHeight() const;
  float MaxHeight() const;

  // The surface height at local (x, z), on the cell's triangles; clamped to the edge outside.
  float HeightAt(float x, float z) const;
  // The unit up-facing normal of the triangle under local (x, z).
  Vector3 NormalAt(float x, float z) const;
};

}  // namespace wh
