// Scene loading: activation held back at 0.9, replacing and added loads, kept objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneBuild.h"

namespace wh {
namespace {

// Records its start per object, but its destruction in a counter shared by all markers, which can
// still be read once the objects are gone.
struct Marker : Behaviour {
  static inline int destroyed = 0;
  bool started = false;
  void Start() override { started = true; }
  void OnDestroy() override { ++destroyed; }
};

// Registers three scenes, each building a single root with a Marker, so a test can tell from the
// root's name which scene is present.
class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static counter outlives each test, so it has to be cleared here.
    Marker::destroyed = 0;
    auto builder = [](const char* rootName) {
      // The name is captured by value because the outer lambda's parameter is gone by the time the
      // scene is built.
      return [rootName](Scene&) { GameObject::Create(rootName)->AddComponent<Marker>(); };
    };
    // The order of registration sets the build index: Boot is 0, Menu 1 and Level 2. Tests below
    // load by index 0, expect 2 for Level and use 7 as an unknown index.
    engine.Scenes().Register("Boot", builder("BootRoot"));
    engine.Scenes().Register("Menu", builder("MenuRoot"));
    engine.Scenes().Register("Level", builder("LevelRoot"));
  }
  // Gives a scene that is registered but not loaded too; only an unknown name gives null.
  Scene* Named(const char* name) { return engine.Scenes().GetSceneByName(name); }
  Engine engine;
};

TEST_F(SceneManagerTest, ActivationHeldBackStopsProgressAt0_9UntilAllowed) {
  auto op = engine.Scenes().LoadSceneAsync("Menu");
  ASSERT_TRUE(op);
  // Set before the first frame runs, so the load cannot activate ahead of the checks.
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
  // The frame that activates the scene creates the root but does not yet call Start; that comes in
  // the next frame.
  EXPECT_FALSE(root->GetComponent<Marker>()->started);
  engine.RunFrame();
  EXPECT_TRUE(root->GetComponent<Marker>()->started);
  EXPECT_EQ(engine.Scenes().GetActiveScene(), Named("Menu"));
}

TEST_F(SceneManagerTest, AddedLoadsKeepTheActiveSceneAndReplacingLoadsDestroyAllButKeptObjects) {
  engine.Scenes().LoadSceneNow("Menu");
  GameObject* kept = GameObject::Create("Kept");
  engine.DontDestroyOnLoad(kept);
  // Unlike the raw pointer, this reference turns false once its object is destroyed, so it can be
  // tested after the load.
  Ref<GameObject> keptRef = kept;

  auto added = engine.Scenes().LoadSceneAsync("Level", LoadSceneMode::Additive);
  while (!added->IsDone()) engine.RunFrame();
  EXPECT_TRUE(Named("Menu")->IsLoaded());
  EXPECT_TRUE(Named("Level")->IsLoaded());
  EXPECT_EQ(engine.Scenes().GetActiveScene(), Named("Menu"));
  EXPECT_EQ(GameObject::Find("LevelRoot")->GetScene(), Named("Level"));

  auto replacing = engine.Scenes().LoadSceneAsync(0);
  while (!replacing->IsDone()) engine.RunFrame();
  // MenuRoot and LevelRoot each carry a Marker. The kept object has none, so its survival is
  // checked through the reference.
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
  // The capture still sees the error although the console is switched off around the two calls.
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
  // One frame is enough for the unload to finish and for its objects to be gone.
  engine.RunFrame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(GameObject::Find("LevelRoot"), nullptr);
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

// A build of work items that each note their name and make one tagged object.
struct Woken : Behaviour {
  static inline int awoken = 0;
  void Awake() override { ++awoken; }
};

// The tag and the Woken component let the tests check that a half-built object is neither found by
// tag nor awake.
void Item(std::vector<std::string>* order, std::string name) {
  order->push_back(name);
  GameObject* o = GameObject::Create(name);
  o->tag = "Built";
  o->AddComponent<Woken>();
}

// Items queued from within an item run before those queued after it. Here "a" queues a1 and a2
// while "b" is already waiting, yet the order is builder, a, a1, a2, b, the same as if each call
// ran where it stands.
void SteppedBuild(std::vector<std::string>* order) {
  Item(order, "builder");
  SceneBuild::Then([order] {
    Item(order, "a");
    SceneBuild::Then([order] { Item(order, "a1"); });
    SceneBuild::Then([order] { Item(order, "a2"); });
  });
  SceneBuild::Then([order] { Item(order, "b"); });
}

TEST_F(SceneManagerTest, ABuildRunsAnItemAFrameInTheOrderOfABuildInOneGoAndHidesItUntilDone) {
  const std::vector<std::string> inOneGo{"builder", "a", "a1", "a2", "b"};
  std::vector<std::string> order;
  Woken::awoken = 0;
  // The builder keeps a reference to the local vector, which therefore has to live through both
  // loads below and is emptied between them.
  engine.Scenes().Register("Stepped", [&order](Scene&) { SteppedBuild(&order); });
  auto op = engine.Scenes().LoadSceneAsync("Stepped", LoadSceneMode::Additive);
  op->allowSceneActivation = false;
  float previous = 0.0f;
  for (size_t frame = 1; frame <= inOneGo.size(); ++frame) {
    engine.RunFrame();
    // After frame n exactly n items have run, so the five items take five frames.
    EXPECT_EQ(order.size(), frame);
    EXPECT_GT(op->Progress(), previous) << frame;
    // The first four frames must stay under 0.9. The fifth finishes the build and reaches 0.9, so
    // the limit is raised slightly for it.
    EXPECT_LT(op->Progress(), frame < inOneGo.size() ? 0.9f : 0.91f) << frame;
    previous = op->Progress();
    // Made, but neither found nor awake before the scene takes its place.
    EXPECT_EQ(GameObject::Find("builder"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Built"), nullptr);
    EXPECT_EQ(Woken::awoken, 0);
  }
  EXPECT_EQ(order, inOneGo);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  op->allowSceneActivation = true;
  engine.RunFrame();
  EXPECT_TRUE(op->IsDone());
  // All five objects wake in the frame of activation.
  EXPECT_EQ(Woken::awoken, 5);
  ASSERT_NE(GameObject::Find("a2"), nullptr);
  EXPECT_EQ(GameObject::Find("a2")->GetScene(), Named("Stepped"));

  // Loaded at once, the same items in the same order.
  order.clear();
  engine.Scenes().LoadSceneNow("Stepped", LoadSceneMode::Additive);
  EXPECT_EQ(order, inOneGo);
  // And outside any load, each item runs where it is queued.
  order.clear();
  // With no load in progress, Then runs its item at once, and nesting alone gives the same order.
  SteppedBuild(&order);
  EXPECT_EQ(order, inOneGo);
}

TEST_F(SceneManagerTest, AReplacingLoadKeepsTheOldSceneUntilActivationThenWiresBeforeWaking) {
  engine.Scenes().LoadSceneNow("Level");
  Ref<GameObject> oldRoot = GameObject::Find("LevelRoot");
  bool oldGoneAtActivation = false;
  // Starts at a value no count can have, so the check for 0 also fails if the activation callback
  // never runs.
  int awokenAtActivation = -1;
  engine.Scenes().Register("Next", [&](Scene&) {
    GameObject::Create("NextRoot")->AddComponent<Woken>();
    SceneBuild::WhenActivated([&] {
      // Checks both ways of reaching the old root: the reference and the search by name.
      oldGoneAtActivation = !oldRoot && GameObject::Find("LevelRoot") == nullptr;
      awokenAtActivation = Woken::awoken;
    });
  });
  // The fixture resets only Marker's counter, so this one is cleared before the load it measures.
  Woken::awoken = 0;
  auto op = engine.Scenes().LoadSceneAsync("Next");
  op->allowSceneActivation = false;
  engine.RunFrames(3);
  EXPECT_TRUE(oldRoot) << "the replaced scene runs on while the new one builds";
  op->allowSceneActivation = true;
  engine.RunFrame();
  EXPECT_TRUE(oldGoneAtActivation);
  // The callback ran before NextRoot's Awake, so wiring done there is in place when components
  // wake; the count of 1 below shows that the waking followed.
  EXPECT_EQ(awokenAtActivation, 0);
  EXPECT_EQ(Woken::awoken, 1);

  // Reloading the scene that is loaded replaces its objects and keeps the new ones.
  auto again = engine.Scenes().LoadSceneAsync("Next");
  while (!again->IsDone()) engine.RunFrame();
  int roots = 0;
  // Adds 1 for each root with that name. Keeping the old root would give 2, and destroying the new
  // one along with it would give 0.
  for (GameObject* root : Named("Next")->RootObjects()) roots += root->name == "NextRoot";
  EXPECT_EQ(roots, 1);
}

}  // namespace
}  // namespace wh
