// The main menu's terminal crowd as the scene builds it: everyone upright, sitters on the
// benches' seats, standers on the platform, walkers on their circuits clear of the bus's lane,
// the shelter's posts, the sign, the benches, the standers and each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/menu/MenuTerminalLayout.h"
#include "menu/MainMenuFlow.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "state/GameScenes.h"
#include "transport/MenuTerminalCivilians.h"

namespace wh {
namespace {

// Distance over the ground, ignoring height, so a pole whose origin sits higher or lower than a
// walker's feet still compares correctly.
float FlatDistance(const Vector3& a, const Vector3& b) {
  return Vector2(a.x - b.x, a.z - b.z).Magnitude();
}

// GoogleTest builds a new fixture for each test, so each one gets its own engine and a freshly
// filled menu crowd.
class MenuTerminalCrowdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.GetInput().SetScreenSize(1280, 720);
    RegisterGameContent(engine);
    engine.Scenes().LoadSceneNow(GameScenes::kMainMenu);
    engine.RunFrame();
    crowd = GameObject::Find("MainMenu/MenuScenery/MenuTerminalCivilians")
                ->GetComponent<MenuTerminalCivilians>();
    // The crowd may take many frames to fill. If it is still not full after 5000, the fatal check
    // below keeps the test body from running on a partial crowd.
    for (int i = 0; i < 5000 && !crowd->IsFilled(); ++i) engine.RunFrame();
    ASSERT_TRUE(crowd->IsFilled());
  }
  // Leaves out empty references and figures that are switched off. The result is a snapshot:
  // anyone shown later is not in it.
  static std::vector<GameObject*> Shown(const std::vector<Ref<GameObject>>& people) {
    std::vector<GameObject*> out;
    for (const auto& p : people) {
      if (p && p->ActiveSelf()) out.push_back(p.Get());
    }
    return out;
  }
  // Obstacles a walker must pass by, as points on the ground.
  static std::vector<Vector3> Named(const char* under, const char* name) {
    // Looks at direct children only and needs the exact name, so an object nested deeper or
    // renamed is silently left out. The root itself must exist.
    std::vector<Vector3> at;
    Transform* root = GameObject::Find(under)->transform;
    for (int i = 0; i < root->ChildCount(); ++i) {
      Transform* c = root->GetChild(i);
      if (c->gameObject->name == name) at.push_back(c->Position());
    }
    return at;
  }

  Engine engine;
  MenuTerminalCivilians* crowd = nullptr;
};

TEST_F(MenuTerminalCrowdTest, SittersRestOnSeatsAndStandersOnThePlatformAllUpright) {
  const auto sitters = Shown(crowd->_spawnedSittingPassenegers);
  const auto standers = Shown(crowd->_spawnedStandingPassengers);
  EXPECT_GE(sitters.size(), 8u);
  EXPECT_EQ(standers.size(), 20u);
  EXPECT_EQ(Shown(crowd->_spawnedWalkingPassenegers).size(), 24u);
  engine.RunFor(3.0);
  // The seat's height is given from the platform's top, not from the ground, so the two are added.
  const float seat = MenuTerminalLayout::kPlatformTop + MenuTerminalLayout::kSeatHeight;
  for (GameObject* s : sitters) {
    SCOPED_TRACE(s->name);
    // The y of a unit up vector is the cosine of the lean, so 0.999 allows about 2.6 degrees.
    EXPECT_GT(s->transform->Up().y, 0.999f);
    // The hips' block (0.18 tall at full size) meets the seat.
    const float scale = s->transform->LocalScale().y;
    // Half the block's height lies below the hips' position and shrinks with the figure: at a
    // scale of 0.9 the bottom is 0.081 below it.
    const float bottom = s->transform->Find("Hips")->Position().y - 0.09f * scale;
    EXPECT_NEAR(bottom, seat, 0.04f);
  }
  for (GameObject* w : Shown(crowd->_spawnedWalkingPassenegers)) {
    EXPECT_GT(w->transform->Up().y, 0.999f) << w->name;
  }
  for (GameObject* s : standers) {
    SCOPED_TRACE(s->name);
    EXPECT_GT(s->transform->Up().y, 0.999f);
    EXPECT_NEAR(s->transform->Position().y, MenuTerminalLayout::kPlatformTop, 1e-3f);
  }
}

TEST_F(MenuTerminalCrowdTest, WalkersKeepClearOfTheBusThePostsTheStandersAndEachOther) {
  const auto walkers = Shown(crowd->_spawnedWalkingPassenegers);
  const auto standers = Shown(crowd->_spawnedStandingPassengers);
  std::vector<Vector3> poles = Named("MainMenu/MenuScenery/MenuTerminal", "Post");
  for (const char* name : {"SignPole", "Trunk"}) {
    for (const Vector3& p : Named("MainMenu/MenuScenery/MenuTerminal", name)) poles.push_back(p);
  }
  for (const Vector3& p : Named("MainMenu/MenuScenery/MenuTerminalLamps", "LampPost")) {
    poles.push_back(p);
  }
  // Four shelter posts, one sign pole, six trunks and three lamp posts. Without this count a
  // renamed object would drop out of the list and its clearance would pass unchecked. Update it
  // when the scenery changes.
  ASSERT_EQ(poles.size(), 4u + 1u + 6u + 3u);
  // Smallest values seen over the whole run, judged only after the loop, so a single bad frame is
  // enough to fail.
  float nearestPole = 100.0f, nearestStander = 100.0f, nearestWalker = 100.0f, leftmost = 100.0f;
  for (int frame = 0; frame < 60 * 90; ++frame) {
    engine.RunFrame();
    for (size_t i = 0; i < walkers.size(); ++i) {
      const Vector3 w = walkers[i]->transform->Position();
      leftmost = std::min(leftmost, w.x);
      for (const Vector3& p : poles) nearestPole = std::min(nearestPole, FlatDistance(w, p));
      for (GameObject* s : standers) {
        nearestStander = std::min(nearestStander, FlatDistance(w, s->transform->Position()));
      }
      // Starting at i + 1 takes each pair once and never compares a walker with itself; 24 walkers
      // make 276 pairs a frame.
      for (size_t j = i + 1; j < walkers.size(); ++j) {
        const Vector3 o = walkers[j]->transform->Position();
        // Two walking the same way on one lane must not close up.
        if (Vector3::Dot(walkers[i]->transform->Forward(), walkers[j]->transform->Forward()) > 0.9f)
          nearestWalker = std::min(nearestWalker, FlatDistance(w, o));
      }
    }
  }
  // The lane lies on the side of smaller x, so the smallest x any walker reached decides.
  EXPECT_GT(leftmost, 2.6f) << "a walker stepped into the bus's lane";
  EXPECT_GT(nearestPole, 0.3f);
  EXPECT_GT(nearestStander, 0.6f);
  EXPECT_GT(nearestWalker, 1.0f);
}

TEST_F(MenuTerminalCrowdTest, TheMenuHidesAndShowsTheCrowdWithTheBus) {
  auto* menu = GameObject::Find("MainMenu")->GetComponent<MainMenuFlow>();
  // The spawned people hang under this one container, so switching it hides or shows them all
  // without touching each figure's own active flag.
  GameObject* people = crowd->_spawnedPassengersContainer->gameObject;
  menu->UpdateDynamicEnvObjects(false);
  EXPECT_FALSE(people->ActiveSelf());
  menu->UpdateDynamicEnvObjects(true);
  EXPECT_TRUE(people->ActiveSelf());
}

TEST_F(MenuTerminalCrowdTest, NobodyLeansOverWhateverTheyAreDoing) {
  std::vector<GameObject*> everyone;
  for (auto* list : {&crowd->_spawnedSittingPassenegers, &crowd->_spawnedStandingPassengers,
                     &crowd->_spawnedWalkingPassenegers}) {
    for (GameObject* p : Shown(*list)) everyone.push_back(p);
  }
  // No unit vector has a y above 1, so any lean at all replaces this starting value.
  float lowest = 1.0f;
  std::string who;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    engine.RunFrame();
    for (GameObject* p : everyone) {
      // The spine is measured, not the root, because a clip can bend the body while the root stays
      // upright.
      const float up = p->transform->Find("Hips/Spine")->Up().y;
      if (up < lowest) {
        lowest = up;
        // The state is noted at the moment of the worst lean, since the figure may be in another
        // one by the end. The failure message then names the clip to look at.
        who = p->name + " " + std::string(p->GetComponent<Animator>()->CurrentStateName());
      }
    }
  }
  // Allows a lean of about 18 degrees, looser than the root's limit because clips move the spine.
  EXPECT_GT(lowest, 0.95f) << who;
}

}  // namespace
}  // namespace wh
