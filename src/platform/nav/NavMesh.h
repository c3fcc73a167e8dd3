// The scene's navigation mesh and the crowd of agents walking on it. An engine system: built
// when a scene is built from its walkable sources, queried for nearest points and paths, and
// stepping its crowd in the fixed step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/nav/NavArea.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshInput.h"
#include "platform/nav/NavMeshPath.h"

namespace wh {

class Engine;
class NavMeshAgent;

// What the crowd needs of an agent; kept in sync by NavMeshAgent.
struct NavAgentParams {
  float radius = 0.3f;
  float height = 1.8f;
  float speed = 3.5f;
  float acceleration = 8.0f;
};

// The crowd's view of one agent after a step.
struct NavAgentState {
  Vector3 position;
  Vector3 velocity;
  // Distance along the known corners to the target (straight on past the last known one).
  float remainingDistance = 0.0f;
  bool hasTarget = false;
  bool pathPending = false;
};

class NavMesh : public EngineSystem {
 public:
  NavMesh();
  ~NavMesh() override;
  int Order() const override { return -10; }  // before physics: agents move, then bodies follow

  // The current engine's mesh, or nullptr when no scene built one.
  static NavMesh* Current();
  // Gathers every active NavMeshSource of the current engine and builds the mesh from them,
  // adding the system to the engine if it has none. Agents already placed are placed again.
  static NavMesh& BuildForScene(const NavMeshBuildSettings& settings = {});

  // Returns false (and logs what was wrong) when nothing walkable came out of the input.
  bool Build(const NavMeshInput& input, const NavMeshBuildSettings& settings);
  bool IsBuilt() const;
  int TileCount() const;
  const NavMeshBuildSettings& Settings() const { return settings_; }

  // The nearest point of the mesh within `maxDistance` of `position`.
  bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance,
                      uint32_t areaMask = NavAreas::kAll) const;
  // Plans without moving anyone; off-mesh ends are snapped to the nearest mesh point first.
  bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                     uint32_t areaMask = NavAreas::kAll) const;

  // The crowd, for NavMeshAgent. Handles are -1 when the agent could not be placed.
  int AddAgent(NavMeshAgent* agent, const Vector3& position, const NavAgentParams& params);
  void RemoveAgent(int handle);
  void UpdateAgent(int handle, const NavAgentParams& params);
  // Targets the mesh point nearest `target`; returns false when there is none near.
  bool RequestMove(int handle, const Vector3& target, Vector3* snapped = nullptr);
  void ResetMove(int handle);
  NavAgentState AgentState(int handle) const;
  int AgentCount() const;

  void FixedStep(float dt) override;

 private:
  struct Impl;
  void PlaceAgentsAgain();
  std::unique_ptr<Impl> impl_;
  NavMeshBuildSettings settings_;
};

}  // namespace wh
