// Navigation mesh build for a city's walkable area: a grid of blocks with pavements round
// buildings, roads between them and crossings at the corners. Goal: well under a second.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"

namespace wh {
namespace {

void AddSlab(NavMeshInput& input, const Vector3& center, const Vector3& size, NavArea area) {
  Vector3 corners[8];
  for (int i = 0; i < 8; ++i) {
    corners[i] = center + Vector3{(i & 1) ? size.x : -size.x, (i & 2) ? size.y : -size.y,
                                  (i & 4) ? size.z : -size.z} *
                              0.5f;
  }
  input.AddBox(corners, area);
}

// blocks × blocks city blocks of 60 m with 12 m roads: about (72 × blocks) m square.
NavMeshInput City(int blocks) {
  NavMeshInput input;
  constexpr float kBlock = 60.0f, kRoad = 12.0f, kPitch = kBlock + kRoad;
  const float side = kPitch * static_cast<float>(blocks);
  AddSlab(input, {side * 0.5f, -0.5f, side * 0.5f}, {side, 1.0f, side}, NavArea::Road);
  for (int bz = 0; bz < blocks; ++bz) {
    for (int bx = 0; bx < blocks; ++bx) {
      const Vector3 c{(static_cast<float>(bx) + 0.5f) * kPitch, 0.0f,
                      (static_cast<float>(bz) + 0.5f) * kPitch};
      AddSlab(input, c + Vector3{0, 0.075f, 0}, {kBlock, 0.15f, kBlock}, NavArea::Walkway);
      AddSlab(input, c + Vector3{0, 5.0f, 0}, {kBlock - 8.0f, 10.0f, kBlock - 8.0f},
              NavArea::NotWalkable);
      // Crossings over the road to the next block east and north.
      AddSlab(input, c + Vector3{kPitch * 0.5f, 0.01f, kBlock * 0.4f}, {kRoad, 0.02f, 4.0f},
              NavArea::Crossing);
      AddSlab(input, c + Vector3{kBlock * 0.4f, 0.01f, kPitch * 0.5f}, {4.0f, 0.02f, kRoad},
              NavArea::Crossing);
    }
  }
  return input;
}

void BM_NavMeshBuildCity(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const NavMeshInput input = City(static_cast<int>(state.range(0)));
  NavMeshBuildSettings settings;
  settings.tileSize = static_cast<int>(state.range(1));
  int tiles = 0;
  for (auto _ : state) {
    NavMesh mesh;
    mesh.Build(input, settings);
    tiles = mesh.TileCount();
    benchmark::DoNotOptimize(tiles);
  }
  state.counters["tiles"] = tiles;
  state.counters["side_m"] = 72.0 * static_cast<double>(state.range(0));
}
BENCHMARK(BM_NavMeshBuildCity)
    ->ArgNames({"blocks", "tile_cells"})
    ->Args({4, 64})
    ->Args({8, 64})
    ->Args({8, 128})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wh

BENCHMARK_MAIN();
