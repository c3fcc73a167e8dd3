// Animator playback through engine frames: state names and lengths right after a request,
// sampled tracks, speed, enabled flag, cross-fades, events, and replay on re-activation.
#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace wh {
namespace {

// Drives one Animator on a panel and checks the pose, the state queries and the events that
// result. The fixture builds the clips and the controller; a test then requests a state and moves
// time with engine frames of 0.05 s or with direct Step calls. Recorder sits on the same object as
// the animator and keeps each accepted event as text, such as PlayStarCollect(1), in order of
// arrival. It refuses the name Unknown, and on Jump it can switch the animator's state from inside
// the handler.
struct Recorder : Behaviour, AnimationEventReceiver {
  std::vector<std::string> heard;
  Animator* replayOn = nullptr;
  bool OnAnimationEvent(const AnimationEvent& e) override {
    if (e.functionName == "Unknown") return false;
    heard.push_back(fmt::format("{}({})", e.functionName, e.intParameter));
    if (e.functionName == "Jump" && replayOn) replayOn->Play("Idle");
    return true;
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto appear = std::make_shared<AnimationClip>("PanelAppear");
    // The last keys lie at 0.5 s, which makes that the clip's length. The fill of the child Bar is
    // keyed up to 2, so it already reaches a full bar halfway through.
    appear->Key(AnimatedProperty::Scale, 0.0f, 0.0f)
        .Key(AnimatedProperty::Scale, 0.5f, 1.0f)
        .Key(AnimatedProperty::Alpha, 0.0f, 0.0f)
        .Key(AnimatedProperty::Alpha, 0.5f, 1.0f)
        .Key(AnimatedProperty::Fill, 0.0f, 0.0f, "Bar")
        .Key(AnimatedProperty::Fill, 0.5f, 2.0f, "Bar")
        .Event(0.0f, "PlayTopBarSound")
        .Event(0.2f, "PlayStarCollect", 1)
        .Event(0.4f, "PlayStarCollect", 2)
        .Event(0.5f, "PlayCashSound");
    auto close = std::make_shared<AnimationClip>("DoorClose");
    close->Key(AnimatedProperty::Position, 0.0f, Vector3{0, 0, 0})
        .Key(AnimatedProperty::Position, 1.5f, Vector3{100, 0, 0});
    auto idle = std::make_shared<AnimationClip>("Idle");
    // Idle has no keys to give it a length, so the length is set by hand. Its event lies at 0.25 s
    // of each one-second loop.
    idle->SetLength(1.0f).SetLooping(true).Event(0.25f, "Tick");
    // Idle is added first and is the state the tests start in. Close runs at speed 2.
    controller->AddState("Idle", idle).AddState("Appear", appear).AddState("Close", close, 0, 2.0f);

    panel->AddComponent<CanvasGroup>();
    bar = GameObject::Create("Bar", panel->transform)->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    recorder = panel->AddComponent<Recorder>();
    animator = panel->AddComponent<Animator>();
    animator->controller = controller;
    animator->Rebind();
  }

  // Declared before panel, because members are initialised in order and the engine has to exist
  // when the first object is created.
  Engine engine{[] {
    EngineOptions o;
    o.frameTime = 0.05;
    return o;
  }()};
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
  GameObject* panel = GameObject::Create("Panel");
  Image* bar = nullptr;
  Recorder* recorder = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StateNameAndLengthAreKnownRightAfterTheRequest) {
  EXPECT_EQ(animator->CurrentStateName(), "Idle");  // the default state
  animator->Play("Close");
  EXPECT_EQ(animator->CurrentStateName(), "Close");
  EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 0.75f);  // 1.5 s clip at state speed 2
  // The target counts as the current state as soon as the fade is requested, although the blend
  // has not advanced yet.
  animator->CrossFade("Appear", 0.2f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Appear"));
  EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 0.5f);

  LogCapture log;
  // An unknown name is logged and leaves the current state alone.
  animator->Play("Missing");
  EXPECT_EQ(animator->CurrentStateName(), "Appear");
  EXPECT_TRUE(log.Contains("no state 'Missing'"));
}

TEST_F(AnimatorTest, TracksFollowTimeSpeedAndTheEnabledFlag) {
  animator->Play("Appear");
  EXPECT_FLOAT_EQ(panel->transform->LocalScale().x, 0.0f);  // posed at once
  engine.RunFrames(5);                                      // 0.25 s
  // 0.25 s of a 0.5 s ramp gives one half.
  EXPECT_NEAR(panel->transform->LocalScale().x, 0.5f, 1e-4f);
  EXPECT_NEAR(panel->GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-4f);
  EXPECT_NEAR(bar->FillAmount(), 1.0f, 1e-4f);  // keyed past 1, clamped by the image

  animator->SetEnabled(false);
  // Frames that pass while the animator is disabled must not move the pose.
  engine.RunFrames(2);
  EXPECT_NEAR(panel->transform->LocalScale().x, 0.5f, 1e-4f);
  animator->SetEnabled(true);  // re-enabling starts over from the default state
  EXPECT_EQ(animator->CurrentStateName(), "Idle");

  animator->Play("Appear");
  animator->speed = 2.0f;
  engine.RunFrames(2);  // 0.1 s at double speed
  // 0.1 s at speed 2 is 0.2 s of clip time, and 0.2 / 0.5 = 0.4.
  EXPECT_NEAR(panel->transform->LocalScale().x, 0.4f, 1e-4f);
  engine.RunFrames(10);  // past the end: held at the last key
  EXPECT_FLOAT_EQ(panel->transform->LocalScale().x, 1.0f);
  // Normalized time keeps counting after the end of a clip that does not loop, while the pose
  // stays at the last key.
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
}

// The animator keeps each track's object once found; one replaced by a namesake is found again.
TEST_F(AnimatorTest, ATrackFollowsTheObjectThatReplacedItsTarget) {
  animator->Play("Appear");
  engine.RunFrames(5);
  EXPECT_NEAR(bar->FillAmount(), 1.0f, 1e-4f);
  wh::Destroy(bar->gameObject);
  // This frame runs between the loss of the old Bar and the arrival of the new one, so the
  // animator also plays once with its target gone.
  engine.RunFrames(1);
  Image* replacement = GameObject::Create("Bar", panel->transform)->AddComponent<Image>();
  replacement->type = Image::Type::Filled;
  replacement->SetFillAmount(0.0f);
  // The explicit start time rewinds a state that is already current. Without the rewind the clip
  // would be at 0.4 s and the bar full, not at 0.4.
  animator->Play("Appear", 0, 0.0f);
  engine.RunFrames(2);  // 0.1 s: a fifth of the way
  EXPECT_NEAR(replacement->FillAmount(), 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromThePreviousPose) {
  // The last argument is a fraction of the state's length, so 1.0 starts Close at its end.
  animator->Play("Close", 0, 1.0f);     // x = 100
  animator->CrossFade("Appear", 1.0f);  // over one Close length: 0.75 s
  EXPECT_TRUE(animator->IsInTransition());
  // Half of the 0.75 s fade.
  animator->Step(0.375f);
  // Close's track is held at 100; Appear has no position track, so x stays while scale blends.
  EXPECT_NEAR(panel->GetComponent<Transform>()->LocalPosition().x, 100.0f, 1e-3f);
  float scale = panel->transform->LocalScale().x;
  EXPECT_GT(scale, 0.0f);
  EXPECT_LT(scale, 1.0f);
  // 0.875 s in total is past the fade and past Appear's own 0.5 s, so the scale is exactly its
  // last key.
  animator->Step(0.5f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_FLOAT_EQ(panel->transform->LocalScale().x, 1.0f);
}

TEST_F(AnimatorTest, CrossFadeTurnsTheShortWayBetweenSmallAngles) {
  // -6° reads back from the transform as 354°: blending towards +4° must pass through 0°.
  auto lean = [](const char* name, float z) {
    auto clip = std::make_shared<AnimationClip>(name);
    // A single key holds the lean constant, so any turning seen below comes from the blend alone.
    clip->SetLength(1.0f).SetLooping(true).Key(AnimatedProperty::Rotation, 0.0f, Vector3{0, 0, z});
    return clip;
  };
  controller->AddState("LeanLeft", lean("LeanLeft", -6.0f), 0, 1.0f);
  controller->AddState("LeanRight", lean("LeanRight", 4.0f), 0, 1.0f);
  animator->Play("LeanLeft");
  animator->Step(0.1f);
  animator->CrossFade("LeanRight", 1.0f);  // over 1 s
  EXPECT_TRUE(animator->IsInTransition());
  for (int i = 0; i < 10; ++i) {
    animator->Step(0.1f);
    // Up().y is the cosine of the lean. At 6° it is about 0.995, whereas turning the long way from
    // 354° down to 4° would pass 180° and bring it close to -1.
    EXPECT_GT(panel->transform->Up().y, 0.99f) << "step " << i;
  }
  EXPECT_NEAR(Quaternion::Angle(panel->transform->LocalRotation(), Quaternion::Euler(0, 0, 4)),
              0.0f, 0.1f);
}

TEST_F(AnimatorTest, EventsFireOnceInOrderAndLoopsRepeatThem) {
  animator->Play("Appear");
  // 12 frames are 0.6 s, past the end of the clip, so the events at exactly 0 s and exactly 0.5 s
  // are both covered and must be heard once each.
  engine.RunFrames(12);
  EXPECT_EQ(recorder->heard, (std::vector<std::string>{"PlayTopBarSound(0)", "PlayStarCollect(1)",
                                                       "PlayStarCollect(2)", "PlayCashSound(0)"}));
  recorder->heard.clear();
  animator->Play("Idle");
  animator->Step(2.6f);  // one step across three loops: 0.25, 1.25, 2.25
  EXPECT_EQ(recorder->heard.size(), 3u);

  // A handler that switches state stops the rest of the old state's events.
  auto jumpy = std::make_shared<AnimationClip>("Jumpy");
  // Both events fall inside the single 0.3 s step below, so the second is already due when the
  // first one's handler switches the state.
  jumpy->Event(0.1f, "Jump").Event(0.2f, "Never");
  controller->AddState("Jumpy", jumpy);
  recorder->heard.clear();
  recorder->replayOn = animator;
  animator->Play("Jumpy");
  animator->Step(0.3f);
  EXPECT_EQ(recorder->heard, (std::vector<std::string>{"Jump(0)"}));
  EXPECT_EQ(animator->CurrentStateName(), "Idle");

  LogCapture log;
  auto lonely = std::make_shared<AnimationClip>("Lonely");
  // Recorder returns false for this name, so no receiver takes the event and the animator logs it.
  lonely->Event(0.1f, "Unknown");
  controller->AddState("Lonely", lonely);
  animator->Play("Lonely");
  animator->Step(0.2f);
  EXPECT_TRUE(log.Contains("'Unknown'"));
}

TEST_F(AnimatorTest, ReactivatingTheObjectReplaysTheDefaultState) {
  // Changing the default does not restart the animator by itself; the new default is picked up on
  // the next activation.
  controller->SetDefaultState("Appear");
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(animator->CurrentStateName(), "Appear");
  // No frame has run since activation, so the first pose is applied at once.
  EXPECT_FLOAT_EQ(panel->transform->LocalScale().x, 0.0f);
}

}  // namespace
}  // namespace wh
