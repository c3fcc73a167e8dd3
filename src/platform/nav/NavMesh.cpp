// Navigation mesh on Detour: tiled build, nearest-point and path queries, and the crowd.
#include "platform/nav/NavMesh.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshTileBuilder.h"

namespace wh {
namespace {

// Turns collected triangles into a tiled Detour mesh, answers nearest-point and path queries on
// it, and moves a crowd over it. Build throws away the previous mesh, cuts the input into tiles,
// then creates the query and the crowd and has the scene's agents place themselves again through
// AddAgent. An agent's handle is its index both in Detour's crowd and in the agents list, which
// FixedStep walks to report each step back. Until a build succeeds the Detour pointers are null,
// and queries and crowd calls return early.
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxPathPolys = 256;

// The smallest number of bits, at least 1, whose power of two covers count: 1 gives 1, 5 gives 3,
// 8 gives 3.
int BitsFor(int count) {
  int bits = 1;
  while ((1 << bits) < count) ++bits;
  return bits;
}

void ToArray(const Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3 FromArray(const float* v) {
  return {v[0], v[1], v[2]};
}

}  // namespace

// Owns the three Detour objects. The agents are plain pointers to components owned elsewhere, with
// null for a free slot.
struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  std::vector<NavMeshAgent*> agents;  // by crowd index
  int tiles = 0;

  ~Impl() { Free(); }
  // The crowd and the query both point at the mesh, so they go first. Detour's free functions
  // accept null, and clearing the pointers makes a second call harmless. The agents list is not
  // touched here.
  void Free() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    tiles = 0;
  }
  bool Nearest(const Vector3& p, float reach, uint32_t mask, dtPolyRef& ref, float* out) const {
    if (!query) return false;
    // A copy, so the mask holds for this search alone while the area costs carry over.
    dtQueryFilter f = filter;
    f.setIncludeFlags(static_cast<unsigned short>(mask));
    // A tall search box: people are placed from above or below the floor they stand on.
    const float extents[3] = {reach, std::max(reach, 2.0f), reach};
    float pos[3];
    ToArray(p, pos);
    ref = 0;
    // Detour reports success even when the box holds no polygon, and leaves the reference at 0, so
    // both must be checked.
    if (dtStatusFailed(query->findNearestPoly(pos, extents, &f, &ref, out)) || ref == 0) {
      return false;
    }
    return true;
  }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Agents keep their pointer to this mesh, so their handles are set to -1; a later OnDisable or
// Push then stops at its handle check instead of calling in here.
NavMesh::~NavMesh() {
  for (NavMeshAgent* agent : impl_->agents) {
    if (agent) agent->DetachFromMesh();
  }
}

NavMesh* NavMesh::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<NavMesh>() : nullptr;
}

NavMesh& NavMesh::BuildForScene(const NavMeshBuildSettings& settings) {
  Engine& engine = Engine::Current();
  NavMesh* mesh = engine.GetSystem<NavMesh>();
  // The system must be registered before Build runs: Build ends by placing agents, and they find
  // their mesh through Current().
  if (!mesh) mesh = &engine.AddSystem(std::make_unique<NavMesh>());
  NavMeshInput input;
  std::vector<NavMeshSource*> sources;
  for (const auto& object : engine.Objects()) {
    if (!object || !object->ActiveInHierarchy()) continue;
    sources.clear();
    object->GetComponents<NavMeshSource>(sources);
    for (NavMeshSource* source : sources) {
      if (source->IsEnabled()) source->Collect(input);
    }
  }
  mesh->Build(input, settings);
  return *mesh;
}

bool NavMesh::IsBuilt() const {
  return impl_->mesh != nullptr;
}
int NavMesh::TileCount() const {
  return impl_->tiles;
}

bool NavMesh::Build(const NavMeshInput& input, const NavMeshBuildSettings& settings) {
  // Handles index the crowd that is about to be freed, so the agents must let go of them first.
  // From here on a failed build leaves no mesh at all, not the previous one.
  for (NavMeshAgent* agent : impl_->agents) {
    if (agent) agent->DetachFromMesh();
  }
  impl_->agents.clear();
  impl_->Free();
  settings_ = settings;
  if (input.TriangleCount() == 0) {
    Log::Warning("Navigation mesh: no walkable sources in the scene");
    return false;
  }
  Vector3 lo = input.vertices.front(), hi = lo;
  for (const Vector3& v : input.vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  // A flat floor has equal lowest and highest y; raising the top by the agent's height gives the
  // tile bounds some depth and headroom.
  hi.y += settings.agentHeight;
  const float tileWorld = static_cast<float>(settings.tileSize) * settings.cellSize;
  // With 64 cells of 0.3 a tile is 19.2 wide, so a floor 50 wide needs ceil(2.6) = 3 tiles. The
  // minimum of 1 covers input with no extent along an axis.
  const int tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / tileWorld)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / tileWorld)));
  // Tile and polygon indices share 22 bits of Detour's 32-bit polygon reference, because init
  // refuses to leave fewer than 10 for the salt. A grid of 3 x 2 tiles takes 3 bits, leaving 19:
  // up to 8 tiles of 524288 polygons each.
  const int tileBits = std::min(BitsFor(tilesX * tilesZ), 14);
  const int polyBits = 22 - tileBits;

  dtNavMeshParams params{};
  ToArray(lo, params.orig);
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  impl_->mesh = dtAllocNavMesh();
  if (dtStatusFailed(impl_->mesh->init(&params))) {
    Log::Error("Navigation mesh: cannot hold {} x {} tiles", tilesX, tilesZ);
    impl_->Free();
    return false;
  }

  // Each tile sees only the triangles whose footprint reaches it (with its border).
  const float border =
      (std::ceil(settings.agentRadius / settings.cellSize) + 3.0f) * settings.cellSize;
  // One list of triangle numbers per tile, stored row by row: tile (x, z) is at z * tilesX + x.
  std::vector<std::vector<int>> buckets(static_cast<size_t>(tilesX * tilesZ));
  for (int t = 0; t < input.TriangleCount(); ++t) {
    Vector3 a = input.vertices[input.triangles[t * 3]], b = a;
    for (int k = 1; k < 3; ++k) {
      a = Vector3::Min(a, input.vertices[input.triangles[t * 3 + k]]);
      b = Vector3::Max(b, input.vertices[input.triangles[t * 3 + k]]);
    }
    // With tiles of 19.2 and a border of 1.2, a triangle from 18.5 to 19 past lo.x reaches from
    // 17.3 to 20.2 and lands in tiles 0 and 1. The clamp keeps triangles at the outer edge, where
    // the border reaches beyond the grid, inside the bucket range.
    const int x0 = std::clamp(static_cast<int>((a.x - border - lo.x) / tileWorld), 0, tilesX - 1);
    const int x1 = std::clamp(static_cast<int>((b.x + border - lo.x) / tileWorld), 0, tilesX - 1);
    const int z0 = std::clamp(static_cast<int>((a.z - border - lo.z) / tileWorld), 0, tilesZ - 1);
    const int z1 = std::clamp(static_cast<int>((b.z + border - lo.z) / tileWorld), 0, tilesZ - 1);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z * tilesX + x)].push_back(t);
    }
  }
  nav_detail::TileScratch scratch;
  for (int z = 0; z < tilesZ; ++z) {
    for (int x = 0; x < tilesX; ++x) {
      nav_detail::TileRequest request;
      request.tileX = x;
      request.tileZ = z;
      request.boundsMin = {lo.x + x * tileWorld, lo.y, lo.z + z * tileWorld};
      request.boundsMax = {lo.x + (x + 1) * tileWorld, hi.y, lo.z + (z + 1) * tileWorld};
      nav_detail::TileData tile = nav_detail::BuildTile(
          input, buckets[static_cast<size_t>(z * tilesX + x)], settings, request, scratch);
      if (!tile.data) continue;
      if (dtStatusFailed(
              impl_->mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        // DT_TILE_FREE_DATA hands the buffer to the mesh only when addTile succeeds; after a
        // failure it is still ours to free.
        dtFree(tile.data);
        continue;
      }
      ++impl_->tiles;
    }
  }
  if (impl_->tiles == 0) {
    Log::Warning("Navigation mesh: the walkable sources left no floor to walk on");
    impl_->Free();
    return false;
  }
  impl_->query = dtAllocNavMeshQuery();
  impl_->query->init(impl_->mesh, kMaxQueryNodes);
  // The filter must be complete before it is copied into the crowd's slot 0 below, the slot that
  // CrowdParams selects for every agent.
  impl_->filter.setIncludeFlags(static_cast<unsigned short>(NavAreas::kAll));
  impl_->filter.setExcludeFlags(0);
  // Detour multiplies distance by area cost, so 10 units of road weigh as much as 80 units of an
  // area at the default cost of 1.
  impl_->filter.setAreaCost(static_cast<int>(NavArea::Road), NavAreas::kRoadCost);
  impl_->crowd = dtAllocCrowd();
  impl_->crowd->init(settings.maxAgents, std::max(settings.agentRadius, 1.0f), impl_->mesh);
  *impl_->crowd->getEditableFilter(0) = impl_->filter;
  // AddAgent writes to this list by handle, so it needs its full size before the agents are
  // placed.
  impl_->agents.assign(static_cast<size_t>(settings.maxAgents), nullptr);
  PlaceAgentsAgain();
  return true;
}

// Besides agents detached by the rebuild, this picks up those enabled before any mesh existed.
// Inactive objects and disabled agents are skipped; they place themselves in OnEnable.
void NavMesh::PlaceAgentsAgain() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return;
  for (const auto& object : engine->Objects()) {
    if (!object || !object->ActiveInHierarchy()) continue;
    if (auto* agent = object->GetComponent<NavMeshAgent>(); agent && agent->IsEnabled()) {
      agent->PlaceOnMesh();
    }
  }
}

bool NavMesh::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance,
                             uint32_t areaMask) const {
  hit = {};
  dtPolyRef ref = 0;
  float out[3];
  if (!impl_->Nearest(position, maxDistance, areaMask, ref, out)) return false;
  hit.position = FromArray(out);
  hit.distance = Vector3::Distance(position, hit.position);
  // The search box reaches further than maxDistance at its corners and, for small distances,
  // vertically: with 1 it still finds a floor 1.8 below. Such a find is rejected here, with
  // hit.hit left false.
  if (hit.distance > maxDistance) return false;
  hit.hit = true;
  return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                            uint32_t areaMask) const {
  // Reset first, so that each early return leaves an empty, invalid path rather than the caller's
  // old one.
  path.corners.clear();
  path.status = NavMeshPathStatus::PathInvalid;
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  constexpr float kReach = 5.0f;
  if (!impl_->Nearest(from, kReach, areaMask, startRef, start) ||
      !impl_->Nearest(to, kReach, areaMask, endRef, end)) {
    return false;
  }
  dtQueryFilter f = impl_->filter;
  f.setIncludeFlags(static_cast<unsigned short>(areaMask));
  // Planning has two stages: findPath yields the chain of polygons to cross, then findStraightPath
  // pulls it tight into corners. A chain longer than 256 polygons is cut off, no longer ends in
  // endRef and so is reported as partial.
  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const dtStatus status =
      impl_->query->findPath(startRef, endRef, start, end, &f, polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return false;
  float endOnPath[3];
  dtVcopy(endOnPath, end);
  // A partial path ends at the reachable point closest to the asked-for end.
  if (polys[polyCount - 1] != endRef) {
    impl_->query->closestPointOnPoly(polys[polyCount - 1], end, endOnPath, nullptr);
  }
  float straight[kMaxPathPolys * 3];
  int cornerCount = 0;
  impl_->query->findStraightPath(start, endOnPath, polys, polyCount, straight, nullptr, nullptr,
                                 &cornerCount, kMaxPathPolys);
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(FromArray(straight + i * 3));
  path.status = polys[polyCount - 1] == endRef ? NavMeshPathStatus::PathComplete
                                               : NavMeshPathStatus::PathPartial;
  return true;
}

namespace {
// Both ranges grow with the radius: 0.3 gives a neighbour range of 3.6 and a path optimisation
// range of 9. The separation weight takes effect only because DT_CROWD_SEPARATION is set.
dtCrowdAgentParams CrowdParams(const NavAgentParams& p) {
  dtCrowdAgentParams params{};
  params.radius = p.radius;
  params.height = p.height;
  params.maxAcceleration = p.acceleration;
  params.maxSpeed = p.speed;
  params.collisionQueryRange = p.radius * 12.0f;
  params.pathOptimizationRange = p.radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  return params;
}
}  // namespace

int NavMesh::AddAgent(NavMeshAgent* agent, const Vector3& position, const NavAgentParams& p) {
  if (!impl_->crowd) return -1;
  dtPolyRef ref = 0;
  float snapped[3];
  // The start must lie within about 2 units of the mesh; the crowd receives the snapped point, not
  // the raw position.
  if (!impl_->Nearest(position, 2.0f, NavAreas::kAll, ref, snapped)) return -1;
  const dtCrowdAgentParams params = CrowdParams(p);
  const int handle = impl_->crowd->addAgent(snapped, &params);
  if (handle < 0) {
    Log::Warning("Navigation mesh: the crowd is full ({} agents)", settings_.maxAgents);
    return -1;
  }
  impl_->agents[static_cast<size_t>(handle)] = agent;
  return handle;
}

// The crowd may give a freed slot to the next agent added, so the caller has to forget its handle.
void NavMesh::RemoveAgent(int handle) {
  if (!impl_->crowd || handle < 0) return;
  impl_->crowd->removeAgent(handle);
  impl_->agents[static_cast<size_t>(handle)] = nullptr;
}

void NavMesh::UpdateAgent(int handle, const NavAgentParams& p) {
  if (!impl_->crowd || handle < 0) return;
  const dtCrowdAgentParams params = CrowdParams(p);
  impl_->crowd->updateAgentParameters(handle, &params);
}

// Only files the request: the crowd plans the path in later updates, which is why AgentState can
// report it as pending. The snapped point is written before the crowd has accepted the target.
bool NavMesh::RequestMove(int handle, const Vector3& target, Vector3* snapped) {
  if (!impl_->crowd || handle < 0) return false;
  dtPolyRef ref = 0;
  float pos[3];
  if (!impl_->Nearest(target, 5.0f, NavAreas::kAll, ref, pos)) return false;
  if (snapped) *snapped = FromArray(pos);
  return impl_->crowd->requestMoveTarget(handle, ref, pos);
}

void NavMesh::ResetMove(int handle) {
  if (impl_->crowd && handle >= 0) impl_->crowd->resetMoveTarget(handle);
}

NavAgentState NavMesh::AgentState(int handle) const {
  NavAgentState state;
  if (!impl_->crowd || handle < 0) return state;
  const dtCrowdAgent* a = impl_->crowd->getAgent(handle);
  state.position = FromArray(a->npos);
  state.velocity = FromArray(a->vel);
  state.hasTarget =
      a->targetState != DT_CROWDAGENT_TARGET_NONE && a->targetState != DT_CROWDAGENT_TARGET_FAILED;
  state.pathPending = a->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                      a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                      a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  float remaining = 0.0f;
  Vector3 from = state.position;
  // The crowd knows just the next few corners. With corners 3 and then 4 further on, and the
  // target 5 beyond the last, the result is 12. When the last corner is flagged as the end of the
  // path, the final stretch is not added.
  for (int i = 0; i < a->ncorners; ++i) {
    const Vector3 corner = FromArray(a->cornerVerts + i * 3);
    remaining += Vector3::Distance(from, corner);
    from = corner;
  }
  const bool endKnown = a->ncorners > 0 && (a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END);
  if (!endKnown) remaining += Vector3::Distance(from, FromArray(a->targetPos));
  state.remainingDistance = remaining;
  return state;
}

int NavMesh::AgentCount() const {
  return static_cast<int>(std::count_if(impl_->agents.begin(), impl_->agents.end(),
                                        [](NavMeshAgent* a) { return a != nullptr; }));
}

void NavMesh::FixedStep(float dt) {
  if (!impl_->crowd) return;
  // The crowd moves everyone first, so each callback reads positions and velocities from this
  // step.
  impl_->crowd->update(dt, nullptr);
  for (NavMeshAgent* agent : impl_->agents) {
    if (agent) agent->AfterCrowdStep(dt);
  }
}

}  // namespace wh
