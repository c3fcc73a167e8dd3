// The pedestrian spawner: its pool, its rate and cap, where it places people, the visible-node
// rule, despawning far from the bus and after a fall, the missing activator, and the ran-over
// voice.
#include <gtest/gtest.h>

#include <cmath>

#include "ambient/WendGameManager.h"
#include "ambient/WendHumanTrafficManager.h"
#include "ambient/WendNodeIdentity.h"
#include "ambient/WendSpawnActivator.h"
#include "audio/ISoundManager.h"
#include "parking/CheckIfOnGround.h"
#include "platform/core/Engine.h"
#include "platform/packages/pedestrians/PedestrianAgent.h"
#include "platform/packages/pedestrians/PedestrianMobileOptimization.h"
#include "platform/packages/pedestrians/PedestrianPlace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

struct RanOverSounds : ISoundManager {
  RanOverSounds() { Register(this); }
  ~RanOverSounds() override { Unregister(this); }
  void PlayCashCollectSound() override {}
  void PlayCoinCollectSound() override {}
  void PlayHorn(int, AudioSource*) override {}
  void HandleGpMusic(std::string_view) override {}
  void AdjustMusicVolume(float) override {}
  float GetMusicVol() const override { return 0.0f; }
  void UpdateVehicleSoundsState(bool) override {}
  void YouJustRanover() override { ++ranOver; }
  int ranOver = 0;
};

// A person without a figure: what the spawner and the walkers need, and a body the bus meets.
Prefab Walker() {
  return Prefab("Walker", [] {
    GameObject* w = GameObject::Create("Walker");
    auto* body = w->AddComponent<BoxCollider>();
    body->SetSize({0.5f, 1.7f, 0.5f});
    body->SetCenter({0.0f, 0.85f, 0.0f});
    body->SetIsTrigger(true);
    w->AddComponent<Rigidbody>()->SetIsKinematic(true);
    w->AddComponent<PedestrianMobileOptimization>();
    w->AddComponent<PedestrianAgent>();
    w->AddComponent<WendHumanTrafficManager>();
    w->AddComponent<CheckIfOnGround>();
    return w;
  });
}

class WendGameManagerTest : public ::testing::Test {
 protected:
  WendGameManagerTest() {
    engine.GetInput().SetScreenSize(1280, 720);
    bus = GameObject::Create("Bus");
    bus->AddComponent<WendSpawnActivator>();
  }

  // A node under its place, found by the activator unless `findable` is off, with a marker
  // box a camera can see.
  WendNodeIdentity* Node(const Vector3& at, bool findable = true) {
    GameObject* place = GameObject::Create("Place");
    place->transform->SetPosition(at);
    place->AddComponent<PedestrianPlace>();
    GameObject* o = GameObject::Create("Node", place->transform);
    o->layer = engine.GetLayers().NameToLayer(WendSpawnActivator::kNodeLayer);
    if (findable) o->AddComponent<SphereCollider>()->SetIsTrigger(true);
    static const auto box = [] {
      auto mesh = std::make_shared<Mesh>();
      mesh->SetVertices({{-0.4f, 0.0f, -0.4f}, {0.4f, 1.8f, 0.4f}});
      mesh->RecalculateBounds();
      return mesh;
    }();
    o->AddComponent<MeshFilter>()->mesh = box;
    auto* node = o->AddComponent<WendNodeIdentity>();
    node->mesh = o->AddComponent<MeshRenderer>();
    return node;
  }

  // A line of linked nodes along x, every `spacing` metres from `from`.
  std::vector<WendNodeIdentity*> Line(const Vector3& from, int count, float spacing) {
    std::vector<WendNodeIdentity*> nodes;
    for (int i = 0; i < count; ++i) {
      nodes.push_back(Node(from + Vector3{spacing * static_cast<float>(i), 0.0f, 0.0f}));
      if (i > 0) {
        nodes[i - 1]->NextNode = nodes[i];
        nodes[i]->PreNode = nodes[i - 1];
      }
    }
    return nodes;
  }

  WendGameManager* Manager(int32_t pool) {
    GameObject* o = GameObject::Create("Pedestrians");
    o->SetActive(false);
    manager = o->AddComponent<WendGameManager>();
    manager->MaxDump = pool;
    manager->HumanPrefab = {Walker()};
    manager->Player = bus;
    o->SetActive(true);
    return manager;
  }

  int Out() const {
    int out = 0;
    for (const Ref<GameObject>& h : manager->UsedHumans) out += h && h->ActiveSelf();
    return out;
  }

  Engine engine;
  GameObject* bus = nullptr;
  WendGameManager* manager = nullptr;
};

TEST_F(WendGameManagerTest, WithTheDefaultsAtMostElevenAreOutOneNewEveryOneAndAHalfSeconds) {
  // Nodes 10 m apart: a spawn scatter of 3.5 m leaves the node used the nearest one.
  const std::vector<WendNodeIdentity*> nodes = Line({-120.0f, 0.0f, 10.0f}, 25, 10.0f);
  Manager(40);
  // Standing still, nobody walks out of range: the cap alone keeps the count.
  manager->MinSpeed = manager->MaxSpeed = 0.0f;
  const float radius = manager->PlayerDistance, scatter = manager->RandomizeSpawnPoint;
  engine.RunFor(0.95);
  EXPECT_TRUE(manager->HumanContainer.empty()) << "the pool is made a second after creation";
  int out = 0, most = 0;
  double lastNew = -10.0;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    engine.RunFrame(1.0 / 60.0);
    const int now = static_cast<int>(manager->UsedHumans.size());
    if (now > out) {
      EXPECT_EQ(now, out + 1);
      EXPECT_GE(Time::SinceStart() - lastNew, 1.5 - 1e-3);
      lastNew = Time::SinceStart();
      // On a node within the radius, scattered by at most the spawn scatter on x and z.
      // and heading for the node's next neighbour, or walking back to its previous one.
      GameObject* placed = manager->UsedHumans.back().Get();
      const Vector3 at = placed->transform->Position();
      const auto* agent = placed->GetComponent<PedestrianAgent>();
      bool nearNode = false;
      for (WendNodeIdentity* n : nodes) {
        const Vector3 d = at - n->transform->Position();
        if (std::abs(d.x) > scatter || std::abs(d.z) > scatter || d.y != 0.0f) continue;
        nearNode = Vector3::Distance(n->transform->Position(), bus->transform->Position()) <=
                   radius + 0.5f;
        EXPECT_EQ(agent->TargetNode(), agent->reverse() ? n->PreNode.Get() : n->NextNode.Get());
      }
      EXPECT_TRUE(nearNode) << at.x << ", " << at.z;
    }
    out = now;
    most = std::max(most, Out());
    if (Time::SinceStart() > 1.0)
      ASSERT_EQ(manager->HumanContainer.size() + manager->UsedHumans.size(), 40u);
  }
  EXPECT_EQ(most, 11);
}

TEST_F(WendGameManagerTest, AVisibleNodeTooNearTheBusIsRefusedAndMarkedInactive) {
  struct Case {
    float distance;
    bool inView;
    bool placed;
    bool startsInactive = false;  // the activator frees every place it finds
  };
  for (const Case& c : {Case{2.0f, true, false}, Case{3.0f, true, true}, Case{2.0f, false, true},
                        Case{50.4f, true, false}, Case{3.0f, false, true, true}}) {
    Engine each;
    GameObject* b = GameObject::Create("Bus");
    b->AddComponent<WendSpawnActivator>();
    GameObject* view = GameObject::Create("Camera");
    view->AddComponent<Camera>()->farClipPlane = 200.0f;
    // Looking along +z at the node, or away from it.
    view->transform->SetPosition({0.0f, 1.0f, -10.0f});
    if (!c.inView) view->transform->SetEulerAngles({0.0f, 180.0f, 0.0f});
    bus = b;
    WendNodeIdentity* a = Node({0.0f, 0.0f, c.distance});
    // Its neighbours are out of the activator's reach, so it is the only spawn point.
    a->NextNode = Node({0.0f, 0.0f, c.distance + 60.0f}, false);
    a->PreNode = Node({0.0f, 0.0f, c.distance + 70.0f}, false);
    Manager(3);
    each.RunFor(1.05);
    a->Place()->active = !c.startsInactive;
    manager->SpawnAttempt();
    SCOPED_TRACE(testing::Message() << c.distance << (c.inView ? " m in view" : " m out of view"));
    EXPECT_EQ(manager->UsedHumans.size(), c.placed ? 1u : 0u);
    EXPECT_FALSE(a->Place()->active);
  }
}

TEST_F(WendGameManagerTest, APedestrianFarFromTheBusOrFallenIsDestroyedAndThePoolGrowsBackByOne) {
  Line({-10.0f, 0.0f, 5.0f}, 5, 5.0f);
  Manager(6);
  manager->MinSpeed = manager->MaxSpeed = 0.0f;
  manager->SpawnRate = 100.0f;  // this test places its one pedestrian itself
  GameObject* below = GameObject::Create("BelowGround");
  below->transform->SetPosition({0.0f, -20.0f, 0.0f});
  manager->belowGroundObj = below->transform;
  engine.RunFor(1.05);
  manager->SpawnAttempt();
  ASSERT_EQ(manager->UsedHumans.size(), 1u);
  Ref<GameObject> walker = manager->UsedHumans[0];
  const size_t pool = manager->HumanContainer.size();
  // 49 m away it stays; 51 m away it goes within a second, whenever in its round of checks
  // the bus got there (here just after one).
  bus->transform->SetPosition(walker->transform->Position() + Vector3{49.0f, 0.0f, 0.0f});
  engine.RunFor(2.05);
  ASSERT_TRUE(walker);
  bus->transform->SetPosition(walker->transform->Position() + Vector3{51.0f, 0.0f, 0.0f});
  engine.RunFor(1.0);
  EXPECT_FALSE(walker);
  EXPECT_EQ(manager->HumanContainer.size(), pool + 1);
  EXPECT_TRUE(manager->UsedHumans.empty());

  // One that fell through the ground goes at its next five-second check, through the manager.
  Ref<GameObject> fallen = manager->HumanContainer[0];
  fallen->SetActive(true);
  fallen->transform->SetPosition({0.0f, -25.0f, 0.0f});
  engine.RunFor(5.1);
  EXPECT_FALSE(fallen);
  EXPECT_EQ(manager->HumanContainer.size(), pool + 1);
}

TEST_F(WendGameManagerTest, ASpecialPlaceGetsItsSpecialPedestrianAndThePoolKeepsItsOwn) {
  std::vector<WendNodeIdentity*> nodes = Line({-10.0f, 0.0f, 5.0f}, 3, 10.0f);
  nodes[1]->Place()->specialPedestrianName = "Guard";
  // Only the middle node has both neighbours; the ends are never used.
  Manager(3);
  manager->SpawnRate = 100.0f;
  manager->SpawnSpecificHumans = true;
  manager->SpecialHumanPriority = 1;  // the draw is always 0, below 5
  Prefab guard("Guard", [] {
    GameObject* g = GameObject::Create("Guard");
    g->AddComponent<PedestrianAgent>();
    return g;
  });
  manager->special_Humans = {{"Other", false, 0.0f, {Walker()}}, {"Guard", true, 2.5f, {guard}}};
  engine.RunFor(1.05);
  ASSERT_TRUE(nodes[1]->SpecialSpawn);
  EXPECT_FALSE(nodes[0]->SpecialSpawn);
  for (int i = 0; i < 10 && manager->UsedHumans.empty(); ++i) manager->SpawnAttempt();
  ASSERT_EQ(manager->UsedHumans.size(), 1u);
  GameObject* placed = manager->UsedHumans[0].Get();
  EXPECT_EQ(placed->name, "Guard");
  EXPECT_EQ(placed->transform->Parent(), manager->transform);
  EXPECT_EQ(manager->HumanContainer.size(), 3u);
  EXPECT_EQ(placed->GetComponent<PedestrianAgent>()->owner(), manager);
}

TEST_F(WendGameManagerTest, WithoutAnActivatorOnTheBusNothingIsPlacedAndTheLogSaysSo) {
  Line({-10.0f, 0.0f, 5.0f}, 5, 5.0f);
  GameObject* bare = GameObject::Create("Bare Bus");
  bus = bare;
  LogCapture log;
  Manager(4);
  engine.RunFor(4.0);
  EXPECT_TRUE(manager->UsedHumans.empty());
  EXPECT_TRUE(log.Contains("SpawnActivator missing on player object"));
}

TEST_F(WendGameManagerTest, ABusStrikingAPedestrianKillsItAndPlaysTheRanOverVoice) {
  RanOverSounds sounds;
  Line({-10.0f, 0.0f, 5.0f}, 5, 5.0f);
  Manager(2);
  manager->MinSpeed = manager->MaxSpeed = 0.0f;
  engine.RunFor(1.7);
  ASSERT_EQ(manager->UsedHumans.size(), 1u);
  auto* agent = manager->UsedHumans[0]->GetComponent<PedestrianAgent>();
  const Vector3 at = agent->transform->Position();
  // A zone riding the bus (a trigger) passes first and harms nobody; the body strikes.
  GameObject* zone = GameObject::Create("Zone");
  zone->transform->SetPosition(at + Vector3{-3.0f, 1.0f, 0.0f});
  auto* zoneBox = zone->AddComponent<BoxCollider>();
  zoneBox->SetSize({2.0f, 2.0f, 2.0f});
  zoneBox->SetIsTrigger(true);
  auto* zoneBody = zone->AddComponent<Rigidbody>();
  zoneBody->SetUseGravity(false);
  zoneBody->SetVelocity({10.0f, 0.0f, 0.0f});
  engine.RunFor(0.6);
  EXPECT_FALSE(agent->IsDead());
  GameObject* body = GameObject::Create("Bus Body");
  body->transform->SetPosition(at + Vector3{-3.0f, 1.0f, 0.0f});
  body->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
  auto* rb = body->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({10.0f, 0.0f, 0.0f});
  engine.RunFor(0.6);
  EXPECT_TRUE(agent->IsDead());
  EXPECT_EQ(sounds.ranOver, 1);
}

}  // namespace
}  // namespace wh
