// Builds one tile of a tiled navigation mesh from the triangles that touch it. Internal to nav/.
#pragma once

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshInput.h"

namespace wh::nav_detail {

struct TileRequest {
  int tileX = 0;
  int tileZ = 0;
  Vector3 boundsMin;  // the tile's own bounds, without the border
  Vector3 boundsMax;
};

// Scratch memory reused from tile to tile so a city builds without churning the heap.
struct TileScratch {
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
};

// The tile's mesh data, allocated for the mesh to own (nullptr when the tile has no floor).
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
};

TileData BuildTile(const NavMeshInput& input, const std::vector<int>& triangleIds,
                   const NavMeshBuildSettings& settings, const TileRequest& request,
                   TileScratch& scratch);

}  // namespace wh::nav_detail
