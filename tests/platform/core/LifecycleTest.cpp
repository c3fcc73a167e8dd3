// The lifecycle order game code relies on: Awake/OnEnable at activation, Start before the
// first Update, disable on deactivation, deferred destruction and handles that go absent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace wh {
namespace {

// Where Recorder hooks write. SetUp points it at the fixture's entries and TearDown clears it.
// Fixture members are destroyed after TearDown, so a hook running at that point finds null and
// writes nothing.
std::vector<std::string>* journal = nullptr;

class Recorder : public Behaviour {
 public:
  // Read at the moment of each call, so a label assigned after AddComponent names later hooks
  // only; on an active object Awake and OnEnable are already logged under "r".
  std::string label = "r";
  void Note(const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
  }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &entries; }
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> entries;
  Engine engine;
};

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateAndAfterAwakeAndEnable) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Recorder>();
  EXPECT_EQ(entries, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  entries.clear();
  engine.RunFrame(0.02);  // exactly one fixed step
  EXPECT_EQ(entries,
            (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  entries.clear();
  // Zero elapsed time still gives a full Update and LateUpdate, which lets later tests run a frame
  // without a FixedUpdate entry in the journal.
  engine.RunFrame(0.0);  // no fixed step, no second Start
  EXPECT_EQ(entries, (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnlyWhenActivatedAndDisabledBehavioursNeverStart) {
  GameObject* parent = GameObject::Create("parent");
  // The parent must be inactive before the child gets its Recorder. On an active object
  // AddComponent would wake it at once.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", parent->transform);
  auto* r = child->AddComponent<Recorder>();
  engine.RunFrame();
  EXPECT_TRUE(entries.empty());

  r->SetEnabled(false);
  parent->SetActive(true);  // Awake runs for disabled behaviours too, OnEnable does not
  EXPECT_EQ(entries, (std::vector<std::string>{"r.Awake"}));
  engine.RunFrame();
  // The count is still the single Awake: a frame on an active object neither starts nor updates a
  // disabled behaviour.
  EXPECT_EQ(entries.size(), 1u);
  r->SetEnabled(true);
  engine.RunFrame(0.0);
  EXPECT_EQ(entries, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                               "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeButLeavesInactiveChildrenAlone) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform);
  GameObject* b = GameObject::Create("b", root->transform);
  a->AddComponent<Recorder>()->label = "a";
  b->AddComponent<Recorder>()->label = "b";
  // Turns b off through its own flag, so it is already disabled when root goes inactive. It must
  // then log no second OnDisable, and no OnEnable when root returns.
  b->SetActive(false);
  entries.clear();
  root->SetActive(false);
  EXPECT_EQ(entries, (std::vector<std::string>{"a.OnDisable"}));
  EXPECT_FALSE(a->ActiveInHierarchy());
  // A parent's state changes only the effective activity. The child's own flag stays true, which
  // is what brings it back when root is reactivated.
  EXPECT_TRUE(a->ActiveSelf());
  entries.clear();
  root->SetActive(true);
  EXPECT_EQ(entries, (std::vector<std::string>{"a.OnEnable"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndHandlesThenReadAbsent) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform);
  child->AddComponent<Recorder>()->label = "child";

  // Calls Destroy from inside a running Update, where immediate removal would pull objects out
  // from under the frame.
  struct Destroyer : Behaviour {
    GameObject* victim = nullptr;
    bool sawVictimAfterDestroy = false;
    void Update() override {
      if (!victim) return;
      wh::Destroy(victim);
      // The handle is made after the Destroy call, so it shows that a doomed object can still be
      // referenced within the same frame.
      Ref<GameObject> handle = victim;
      sawVictimAfterDestroy = static_cast<bool>(handle);  // still there until the frame ends
      victim = nullptr;
    }
  };
  auto* destroyer = GameObject::Create("destroyer")->AddComponent<Destroyer>();
  destroyer->victim = parent;
  Ref<GameObject> parentRef = parent;
  // Watches a component on the child while only the parent is destroyed, so an absent handle
  // proves that destruction reached down the hierarchy.
  Ref<Recorder> recorderRef = child->GetComponent<Recorder>();

  engine.RunFrame();
  EXPECT_TRUE(destroyer->sawVictimAfterDestroy);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(recorderRef.Get(), nullptr);
  // Teardown entries come last, with OnDisable directly before OnDestroy. Checking from the back
  // ignores the startup and update entries logged earlier in the frame.
  EXPECT_EQ(entries.back(), "child.OnDestroy");
  EXPECT_EQ(entries[entries.size() - 2], "child.OnDisable");
  EXPECT_EQ(GameObject::Find("parent"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyFollowsGameTime) {
  GameObject* o = GameObject::Create("o");
  Ref<GameObject> ref = o;
  engine.Destroy(o, 0.5);
  // 0.45 seconds is short of the 0.5 delay; the next 0.1 brings the total to 0.55 and passes it.
  engine.RunFor(0.45);
  EXPECT_TRUE(ref);
  engine.RunFor(0.1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, PrefabCopiesAreConfiguredBeforeTheyWake) {
  struct Configured : Behaviour {
    int speed = 0;
    // Starts at -1 so that an Awake that did not run differs from one that saw the default speed
    // 0.
    int speedAtAwake = -1;
    void Awake() override { speedAtAwake = speed; }
  };
  Prefab prefab("thing", [] {
    GameObject* o = GameObject::Create("thing");
    // On a plain active object Awake would run inside AddComponent and see speed 0. Instantiate
    // has to hold waking back until the builder returns, so Awake sees 7.
    o->AddComponent<Configured>()->speed = 7;
    GameObject::Create("wheel", o->transform);
    return o;
  });
  GameObject* copy = engine.Instantiate(prefab, {1, 2, 3}, Quaternion::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Configured>()->speedAtAwake, 7);
  EXPECT_EQ(copy->transform->Position(), Vector3(1, 2, 3));
  EXPECT_NE(copy->transform->Find("wheel"), nullptr);
}

TEST_F(LifecycleTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("wheel missing"); }
  };
  // Created before the good object, so the test covers a throw that comes from an earlier object
  // in creation order.
  GameObject::Create("bad")->AddComponent<Thrower>();
  GameObject::Create("good")->AddComponent<Recorder>();
  LogCapture log;
  Log::SetConsoleEnabled(false);
  engine.RunFrame(0.0);
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "wheel missing"));
  EXPECT_NE(std::find(entries.begin(), entries.end(), "r.Update"), entries.end());
}

}  // namespace
}  // namespace wh
