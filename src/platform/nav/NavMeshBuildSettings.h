// The sizes a navigation mesh is built for: the walking agent and the grid that samples the world.
#pragma once

namespace wh {

struct NavMeshBuildSettings {
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.35f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.3f;
  float cellHeight = 0.15f;
  // Cells along a tile's side; a tiled mesh rebuilds and loads in pieces.
  int tileSize = 64;
  // Agents the crowd can hold at once.
  int maxAgents = 256;
};

}  // namespace wh
