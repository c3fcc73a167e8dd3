/*
 * Reads a height grid as a continuous surface. Height and normal queries both go through Locate,
 * which turns a local point into a cell and a position within it, and then pick one of the cell's
 * two triangles. These queries do no checking of their own, so the grid must pass Valid() first.
 */
#include "platform/physics/TerrainHeights.h"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

struct CellPoint {
  int x, z;
  float u, v;  // 0..1 across the cell along x and z
};

CellPoint Locate(const TerrainHeights& t, float x, float z) {
  const float fx = std::clamp(x / t.cellSize, 0.0f, static_cast<float>(t.columns - 1));
  const float fz = std::clamp(z / t.cellSize, 0.0f, static_cast<float>(t.rows - 1));
  // The far edge belongs to the last cell: with 5 columns, x on the last sample gives fx = 4, cell
  // 3 and u = 1, so reading the x + 1 neighbour stays inside the grid.
  const int cx = std::min(static_cast<int>(fx), t.columns - 2);
  const int cz = std::min(static_cast<int>(fz), t.rows - 2);
  return {cx, cz, fx - static_cast<float>(cx), fz - static_cast<float>(cz)};
}

}  // namespace

TerrainHeights::TerrainHeights(int columns_, int rows_, float cellSize_, float fill)
    : columns(columns_), rows(rows_), cellSize(cellSize_) {
  if (columns > 0 && rows > 0) heights.assign(static_cast<size_t>(columns * rows), fill);
}

bool TerrainHeights::Valid() const {
  return columns >= 2 && rows >= 2 && cellSize > 0.0f &&
         heights.size() == static_cast<size_t>(columns) * static_cast<size_t>(rows);
}

float TerrainHeights::MinHeight() const {
  return heights.empty() ? 0.0f : *std::min_element(heights.begin(), heights.end());
}

float TerrainHeights::MaxHeight() const {
  return heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end());
}

float TerrainHeights::HeightAt(float x, float z) const {
  const CellPoint c = Locate(*this, x, z);
  const float h00 = At(c.x, c.z), h10 = At(c.x + 1, c.z);
  const float h01 = At(c.x, c.z + 1), h11 = At(c.x + 1, c.z + 1);
  if (c.u + c.v <= 1.0f) return h00 + c.u * (h10 - h00) + c.v * (h01 - h00);
  // The second triangle is measured back from its own corner h11. On the diagonal, where u + v =
  // 1, both formulas agree, so the surface has no step.
  return h11 + (1.0f - c.u) * (h01 - h11) + (1.0f - c.v) * (h10 - h11);
}

Vector3 TerrainHeights::NormalAt(float x, float z) const {
  const CellPoint c = Locate(*this, x, z);
  float dx, dz;  // height change per cell along x and z on the triangle under the point
  if (c.u + c.v <= 1.0f) {
    dx = At(c.x + 1, c.z) - At(c.x, c.z);
    dz = At(c.x, c.z + 1) - At(c.x, c.z);
  } else {
    dx = At(c.x + 1, c.z + 1) - At(c.x, c.z + 1);
    dz = At(c.x + 1, c.z + 1) - At(c.x + 1, c.z);
  }
  return Vector3(-dx, cellSize, -dz).Normalized();
}

}  // namespace wh
