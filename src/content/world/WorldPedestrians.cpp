#include "content/world/WorldPedestrians.h"

#include <memory>

#include "ambient/WendGameManager.h"
#include "ambient/WendHumanTrafficManager.h"
#include "content/people/FigureLook.h"
#include "content/people/HumanFigure.h"
#include "content/world/PedestrianNetwork.h"
#include "parking/CheckIfOnGround.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/packages/pedestrians/PedestrianAgent.h"
#include "platform/packages/pedestrians/PedestrianMobileOptimization.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace wh {
namespace {

// Lower than any ground of the worlds: whoever gets there fell through.
constexpr float kBelowGround = -50.0f;

// A city keeps its pavements busier than the defaults would, and its people walk at their
// own pace: the pool holds more than ever walk at once (the dead lie a while before they go
// back), never the class's thousand figures.
void CityValues(WendGameManager& m) {
  m.MaxDump = 60;
  m.MaxCount = 13;
  m.SpawnRate = 1.0f;
  m.RandomizeSpawnPoint = 0.8f;  // stays on a 3.5 m pavement around its walking line
  m.PedsNavigationAccuracy = 1.0f;
  m.MinSpeed = 1.1f;
  m.MaxSpeed = 1.6f;
}

}  // namespace

Prefab PedestrianTemplate(uint32_t groundLayers) {
  // Looks of their own draws, apart from the game's randomness.
  auto looks = std::make_shared<Rng>(Engine::Current().Options().seed + 101u);
  return Prefab("Pedestrian", [looks, groundLayers] {
    GameObject* f = BuildHumanFigure(FigureLook::Random(*looks), nullptr, "Pedestrian");
    const Layers& layers = Engine::Current().GetLayers();
    f->layer = layers.NameToLayer("Human");
    // What the bus strikes: a trigger on a kinematic body, so it stops nobody. It starts above
    // kerb height, clear of the ground it walks on, which would otherwise be tested against it
    // at every physics step.
    auto* body = f->AddComponent<BoxCollider>();
    body->SetSize({0.5f, 1.5f, 0.5f});
    body->SetCenter({0.0f, 1.0f, 0.0f});
    body->SetIsTrigger(true);
    auto* rigidbody = f->AddComponent<Rigidbody>();
    rigidbody->SetIsKinematic(true);
    rigidbody->SetUseGravity(false);
    f->AddComponent<PedestrianMobileOptimization>();
    // The walker keeps its own feet on the pavements, paths and zebras: a probe down every few
    // frames costs a fraction of a character controller's sweeps, the largest share of a
    // city frame with a dozen people out.
    f->AddComponent<PedestrianAgent>()->SetGroundLayers(groundLayers);
    f->AddComponent<WendHumanTrafficManager>();
    f->AddComponent<CheckIfOnGround>();
    return f;
  });
}

GameObject* BuildWorldPedestrians(Transform* parent, const WorldLayout& world) {
  // People pass through each other; their bodies are there for the vehicles. Without this,
  // every two walkers that pass would be a trigger contact to gather and report.
  Layers& humans = Engine::Current().GetLayers();
  const int human = humans.NameToLayer("Human");
  humans.IgnoreLayerCollision(human, human);
  GameObject* root = GameObject::Create("Pedestrians", parent);
  root->SetActive(false);
  auto* manager = root->AddComponent<WendGameManager>();
  if (world.mapName == "city") {
    CityValues(*manager);
  } else {
    manager->MaxDump = 30;
    manager->RandomizeSpawnPoint = 1.0f;
    manager->PedsNavigationAccuracy = 1.0f;
    manager->MinSpeed = 1.0f;
    manager->MaxSpeed = 1.4f;
  }
  // The city's pavements, roads and lots are all on the ground layer; the off-road terrain is
  // on the default one.
  const Layers& layers = Engine::Current().GetLayers();
  const bool city = world.mapName == "city";
  manager->HumanPrefab = {PedestrianTemplate(city ? layers.GetMask({"Ground"})
                                                  : layers.GetMask({"Default", "Ground"}))};
  GameObject* below = GameObject::Create("BelowGround", parent);
  below->transform->SetPosition({0.0f, kBelowGround, 0.0f});
  manager->belowGroundObj = below->transform;
  GameObject* network = GameObject::Create("PedestrianNodes", parent);
  BuildPedestrianNetwork(network->transform, world.walkways, world.crossings);
  return root;
}

}  // namespace wh
