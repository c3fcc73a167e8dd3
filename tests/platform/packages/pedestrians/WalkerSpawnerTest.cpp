// The walker spawner: walkers appear on the walkways in a ring around the player, are brought
// back round the player when it drives away, refresh their look less often far from it, and a
// spawner without walkways says so.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/core/Engine.h"
#include "platform/packages/pedestrians/PedestrianAgent.h"
#include "platform/packages/pedestrians/WalkerSpawner.h"

namespace wh {
namespace {

float FlatDistance(const Vector3& a, const Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

class WalkerSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    player = GameObject::Create("Player")->transform;
    player->SetPosition({200, 0, 0});
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  WalkerSpawner* MakeSpawner(std::vector<std::vector<Vector3>> walkways) {
    Engine::WakeDeferral building(engine);
    GameObject* o = GameObject::Create("Walkers");
    o->SetActive(false);
    auto* spawner = o->AddComponent<WalkerSpawner>();
    spawner->walkways = std::move(walkways);
    spawner->figure = [](Rng&, Transform* parent) { return GameObject::Create("Walker", parent); };
    spawner->findPlayer = [this] { return player; };
    spawner->walkerCount = 6;
    return spawner;
  }
  // A straight pavement 400 m long along x.
  static std::vector<std::vector<Vector3>> Street() { return {{{0, 0, 5}, {400, 0, 5}}}; }

  Engine engine;
  Transform* player = nullptr;
};

TEST_F(WalkerSpawnerTest, WalkersAppearOnTheWalkwayAroundThePlayerAndFollowItWhenItLeaves) {
  WalkerSpawner* spawner = MakeSpawner(Street());
  spawner->gameObject->SetActive(true);
  engine.RunFrames(2);
  ASSERT_EQ(spawner->Walkers().size(), 6u);
  for (PedestrianAgent* w : spawner->Walkers()) {
    ASSERT_TRUE(w->gameObject->ActiveSelf());
    const Vector3 at = w->transform->Position();
    EXPECT_NEAR(at.z, 5.0f, 0.5f);  // walkers keep apart a little
    const float d = FlatDistance(at, player->Position());
    EXPECT_GE(d, spawner->minSpawnDistance - 0.1f);
    EXPECT_LE(d, spawner->keepRadius + 0.1f);
  }
  // The player drives 180 m on: walkers left behind turn up around it again.
  player->SetPosition({380, 0, 0});
  engine.RunFor(1.5);
  for (PedestrianAgent* w : spawner->Walkers()) {
    EXPECT_LE(FlatDistance(w->transform->Position(), player->Position()),
              spawner->keepRadius + 3.0f);
  }
}

TEST_F(WalkerSpawnerTest, FarWalkersRefreshTheirLookEveryFewFramesAndNearOnesEveryFrame) {
  WalkerSpawner* spawner = MakeSpawner(Street());
  spawner->walkerCount = 12;
  std::map<GameObject*, bool> full;
  std::map<GameObject*, int> farRefreshes;
  spawner->setFullDetail = [&](GameObject* w, bool on) { full[w] = on; };
  spawner->refreshFar = [&](GameObject* w) { ++farRefreshes[w]; };
  spawner->gameObject->SetActive(true);
  engine.RunFrames(41);
  int far = 0;
  for (PedestrianAgent* w : spawner->Walkers()) {
    const float d = FlatDistance(w->transform->Position(), player->Position());
    // Walkers near the edge of the ring may have crossed it during the run.
    if (std::abs(d - spawner->fullDetailRadius) < 3.0f) continue;
    const bool isFar = d > spawner->fullDetailRadius;
    EXPECT_EQ(full.count(w->gameObject) ? full[w->gameObject] : true, !isFar);
    if (isFar) {
      ++far;
      EXPECT_NEAR(farRefreshes[w->gameObject], 10, 1);
    } else {
      EXPECT_EQ(farRefreshes[w->gameObject], 0);
    }
  }
  EXPECT_GT(far, 0);
}

TEST_F(WalkerSpawnerTest, WithoutWalkwaysThereAreNoWalkersAndTheLogNamesTheSpawner) {
  LogCapture log;
  WalkerSpawner* spawner = MakeSpawner({});
  spawner->gameObject->SetActive(true);
  engine.RunFrames(3);
  EXPECT_TRUE(spawner->Walkers().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Walkers: no walkways or no figure"));
}

}  // namespace
}  // namespace wh
