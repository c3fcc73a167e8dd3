// Scene loading: activation held back at 0.9, replacing and added loads, kept objects.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace wh {
namespace {

struct Marker : Behaviour {
  static inline int destroyed = 0;
  bool started = false;
  void Start() override { started = true; }
  void OnDestroy() override { ++destroyed; }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Marker::destroyed = 0;
    auto builder = [](const char* rootName) {
      return [rootName](Scene&) { GameObject::Create(rootName)->AddComponent<Marker>(); };
    };
    engine.Scenes().Register("Boot", builder("BootRoot"));
    engine.Scenes().Register("Menu", builder("MenuRoot"));
    engine.Scenes().Register("Level", builder("LevelRoot"));
  }
  Scene* Named(const char* name) { return engine.Scenes().GetSceneByName(name); }
  Engine engine;
};

TEST_F(SceneManagerTest, ActivationHeldBackStopsProgressAt0_9UntilAllowed) {
  auto op = engine.Scenes().LoadSceneAsync("Menu");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  float previous = 0.0f;
  for (int i = 0; i < 20; ++i) {
    engine.RunFrame();
    EXPECT_GE(op->Progress(), previous);
    previous = op->Progress();
  }
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_FALSE(Named("Menu")->IsLoaded());

  op->allowSceneActivation = true;
  engine.RunFrame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  GameObject* root = GameObject::Find("MenuRoot");
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->GetComponent<Marker>()->started);
  engine.RunFrame();
  EXPECT_TRUE(root->GetComponent<Marker>()->started);
  EXPECT_EQ(engine.Scenes().GetActiveScene(), Named("Menu"));
}

TEST_F(SceneManagerTest, AddedLoadsKeepTheActiveSceneAndReplacingLoadsDestroyAllButKeptObjects) {
  engine.Scenes().LoadSceneNow("Menu");
  GameObject* kept = GameObject::Create("Kept");
  engine.DontDestroyOnLoad(kept);
  Ref<GameObject> keptRef = kept;

  auto added = engine.Scenes().LoadSceneAsync("Level", LoadSceneMode::Additive);
  while (!added->IsDone()) engine.RunFrame();
  EXPECT_TRUE(Named("Menu")->IsLoaded());
  EXPECT_TRUE(Named("Level")->IsLoaded());
  EXPECT_EQ(engine.Scenes().GetActiveScene(), Named("Menu"));
  EXPECT_EQ(GameObject::Find("LevelRoot")->GetScene(), Named("Level"));

  auto replacing = engine.Scenes().LoadSceneAsync(0);
  while (!replacing->IsDone()) engine.RunFrame();
  EXPECT_EQ(Marker::destroyed, 2);
  EXPECT_FALSE(Named("Menu")->IsLoaded());
  EXPECT_FALSE(Named("Level")->IsLoaded());
  EXPECT_NE(GameObject::Find("BootRoot"), nullptr);
  EXPECT_TRUE(keptRef);
  EXPECT_EQ(GameObject::Find("Kept"), kept);
}

TEST_F(SceneManagerTest, UnknownScenesAreReportedAndNothingIsQueued) {
  LogCapture log;
  Log::SetConsoleEnabled(false);
  EXPECT_EQ(engine.Scenes().LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(engine.Scenes().LoadSceneAsync(7), nullptr);
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Nowhere'"));
  EXPECT_FALSE(engine.Scenes().HasPendingLoads());
  EXPECT_EQ(Named("Nowhere"), nullptr);
  ASSERT_NE(Named("Level"), nullptr);  // known but not loaded
  EXPECT_FALSE(Named("Level")->IsLoaded());
  EXPECT_EQ(Named("Level")->BuildIndex(), 2);
}

TEST_F(SceneManagerTest, UnloadingAnAddedSceneDestroysOnlyItsObjects) {
  engine.Scenes().LoadSceneNow("Menu");
  engine.Scenes().LoadSceneNow("Level", LoadSceneMode::Additive);
  auto op = engine.Scenes().UnloadSceneAsync("Level");
  ASSERT_TRUE(op);
  engine.RunFrame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(GameObject::Find("LevelRoot"), nullptr);
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

}  // namespace
}  // namespace wh
