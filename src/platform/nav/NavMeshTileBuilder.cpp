// One tile through the Recast pipeline: rasterise, filter, regions, contours, polygons, detail,
// then packed as Detour tile data.
#include "platform/nav/NavMeshTileBuilder.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace wh::nav_detail {
namespace {

// Turns a list of triangle ids into one packed Detour tile. BuildTile is the entry point:
// MakeConfig converts the settings to cell units, GatherTriangles copies the chosen triangles into
// the reused scratch buffers, and each Recast stage then reads what the stage before it produced,
// so their order is fixed. A stage that fails, or a tile left without floor, ends the build with
// an empty TileData. The intermediate Recast objects sit in RecastPtr, whose deleter picks the
// matching Recast free function, so an early return releases them. Only the final Detour block
// leaves as a raw pointer, for the caller to hand on.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

rcConfig MakeConfig(const NavMeshBuildSettings& s, const TileRequest& request) {
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // Region areas are counted in cells, so they cover less ground when cellSize shrinks: regions
  // under 64 cells are dropped, and those under 400 are merged into a neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileSize;
  // The border lets erosion and region building see the geometry just outside the tile, so that
  // neighbouring tiles meet cleanly. A radius of 2 cells gives a border of 5, and a tile of 64
  // cells is then rasterised as 74 by 74. The bounds below grow by the same border on x and z
  // only; height needs no overlap.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight * 1.0f;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = request.boundsMin.x - border;
  cfg.bmin[1] = request.boundsMin.y;
  cfg.bmin[2] = request.boundsMin.z - border;
  cfg.bmax[0] = request.boundsMax.x + border;
  cfg.bmax[1] = request.boundsMax.y;
  cfg.bmax[2] = request.boundsMax.z + border;
  return cfg;
}

// Vertices are not shared between triangles: each one appends three of its own, so the first uses
// indices 0, 1, 2 and the second 3, 4, 5. Clearing keeps the vectors' capacity for the next tile.
void GatherTriangles(const NavMeshInput& input, const std::vector<int>& ids, TileScratch& out) {
  out.vertices.clear();
  out.triangles.clear();
  out.areas.clear();
  for (int id : ids) {
    for (int k = 0; k < 3; ++k) {
      const Vector3& v = input.vertices[input.triangles[id * 3 + k]];
      // The index is taken before the insert, while size / 3 is still the number of the vertex
      // about to be added.
      out.triangles.push_back(static_cast<int>(out.vertices.size() / 3));
      out.vertices.insert(out.vertices.end(), {v.x, v.y, v.z});
    }
    out.areas.push_back(static_cast<unsigned char>(input.areas[id]));
  }
}

}  // namespace

TileData BuildTile(const NavMeshInput& input, const std::vector<int>& triangleIds,
                   const NavMeshBuildSettings& settings, const TileRequest& request,
                   TileScratch& scratch) {
  if (triangleIds.empty()) return {};
  // False turns off Recast's logging and timers.
  rcContext ctx(false);
  rcConfig cfg = MakeConfig(settings, request);
  GatherTriangles(input, triangleIds, scratch);

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                           cfg.ch)) {
    return {};
  }
  const int triangleCount = static_cast<int>(scratch.areas.size());
  rcRasterizeTriangles(&ctx, scratch.vertices.data(), static_cast<int>(scratch.vertices.size() / 3),
                       scratch.triangles.data(), scratch.areas.data(), triangleCount, *solid,
                       cfg.walkableClimb);
  // The order matters: this filter can make low obstacles such as kerbs walkable, while the next
  // two only take walkability away, from ledges and from spans without headroom. They must
  // therefore judge its result.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return {};
  }
  // The compact field holds all that the later stages need, so the larger solid one is freed now
  // to lower peak memory.
  solid.reset();
  // Shrinks the floor by the agent's radius, so that its centre may stand anywhere on the finished
  // polygons without the body entering a wall.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
  // Monotone regions: fast, and the pavements of a city are long strips that it splits well.
  if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return {};
  }
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return {};
  }
  if (contours->nconts == 0) return {};
  RecastPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
  if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) return {};
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *detail)) {
    return {};
  }
  if (mesh->npolys == 0) return {};
  // A polygon's flags are its area's bit, which the query filter's area mask selects on.
  for (int i = 0; i < mesh->npolys; ++i) {
    // Area 3, for example, gives 1 << 3 = 8. The flags have 16 bits, so an area must lie in 0..15
    // to keep its bit.
    mesh->flags[i] = static_cast<unsigned short>(1u << mesh->areas[i]);
  }

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = mesh->flags;
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Detour takes these three in world units, so they come from the settings and not from the cell
  // counts in cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  params.tileX = request.tileX;
  // Detour's tile y is the second horizontal axis, which is z here.
  params.tileY = request.tileZ;
  // The mesh's bounds have the border already taken off again, unlike those in cfg, so the tile is
  // placed by its own edges.
  rcVcopy(params.bmin, mesh->bmin);
  rcVcopy(params.bmax, mesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  TileData tile;
  if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) return {};
  return tile;
}

}  // namespace wh::nav_detail
