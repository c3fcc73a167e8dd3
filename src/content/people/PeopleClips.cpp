// Poses as functions of time, sampled into clips that key every bone (so that no state leaves
// a limb where the previous one put it). Angles in degrees: +x on a hanging limb swings it back,
// -x forward; +z moves a hanging limb towards +x.
#include "content/people/PeopleClips.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace wh::PeopleClips {
namespace {

constexpr float kTau = 6.2831853f;

// Indexes both Pose::euler and kPaths, so the two lists must keep the same order. kBoneCount stays
// last because it sizes the arrays.
enum BoneId {
  kHips,
  kSpine,
  kHead,
  kLUpperArm,
  kLLowerArm,
  kRUpperArm,
  kRLowerArm,
  kLUpperLeg,
  kLLowerLeg,
  kLFoot,
  kRUpperLeg,
  kRLowerLeg,
  kRFoot,
  kBoneCount
};
// Paths run from the figure's root and must spell the bone names just as BuildHumanFigure creates
// them. Chest and Neck appear only on the way to other bones; they get no keys of their own.
const std::array<const char*, kBoneCount> kPaths = {"Hips",
                                                    "Hips/Spine",
                                                    "Hips/Spine/Chest/Neck/Head",
                                                    "Hips/Spine/Chest/LeftUpperArm",
                                                    "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm",
                                                    "Hips/Spine/Chest/RightUpperArm",
                                                    "Hips/Spine/Chest/RightUpperArm/RightLowerArm",
                                                    "Hips/LeftUpperLeg",
                                                    "Hips/LeftUpperLeg/LeftLowerLeg",
                                                    "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot",
                                                    "Hips/RightUpperLeg",
                                                    "Hips/RightUpperLeg/RightLowerLeg",
                                                    "Hips/RightUpperLeg/RightLowerLeg/RightFoot"};

// The starting point for all the poses: upright, arms 6 degrees out from the body, elbows slightly
// bent. Functions that set only an arm's x keep that outward angle, while those that assign a
// whole vector replace it.
struct Pose {
  std::array<Vector3, kBoneCount> euler{};
  Vector3 hips{0.0f, kHipHeight, 0.0f};
  Pose() {
    euler[kLUpperArm] = {0.0f, 0.0f, -6.0f};
    euler[kRUpperArm] = {0.0f, 0.0f, 6.0f};
    euler[kLLowerArm] = euler[kRLowerArm] = {-8.0f, 0.0f, 0.0f};
  }
};

std::shared_ptr<AnimationClip> Sample(const char* name, float length, bool loop, int keys,
                                      const std::function<Pose(float phase)>& pose) {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->SetLength(length).SetLooping(loop);
  // Runs to keys inclusive, so a clip has one key more than the number given and both ends are
  // set. Walk with 16 gets 17 keys, one every 0.0625 s. A looping pose must therefore be the same
  // at phase 0 and 1, or the loop jumps.
  for (int k = 0; k <= keys; ++k) {
    const float phase = static_cast<float>(k) / static_cast<float>(keys);
    const Pose p = pose(phase);
    const float t = phase * length;
    // The hips are the only bone that is moved as well as turned; the rest follow through the
    // hierarchy.
    clip->Key(AnimatedProperty::Position, t, p.hips, kPaths[kHips]);
    for (int b = 0; b < kBoneCount; ++b) {
      clip->Key(AnimatedProperty::Rotation, t, p.euler[static_cast<size_t>(b)], kPaths[b]);
    }
  }
  return clip;
}

// One leg's gait: a straight backward sweep on the ground (steady foot speed, so the foot
// stays planted while the body moves over it) and a bent-knee swing forward.
void Leg(Pose& p, BoneId upper, BoneId lower, BoneId foot, float phase, float sweep, float lift) {
  // Wraps the phase into 0 to 1, since Gait passes phase + 0.5 for the right leg: 1.25 becomes
  // 0.25.
  phase -= std::floor(phase);
  float thigh, knee;
  if (phase < 0.5f) {
    // With a sweep of 22.5 the thigh goes from -22.5 (forward) through 0 at phase 0.25 to 22.5 at
    // 0.5, in equal steps.
    thigh = -sweep + 2.0f * sweep * (phase / 0.5f);
    knee = 4.0f;
  } else {
    const float s = (phase - 0.5f) / 0.5f;
    // The cosine starts where the stance ended, at +sweep, and eases to -sweep, where the next
    // stance begins. The knee likewise leaves and returns to 4 degrees, with its peak of 4 + lift
    // halfway, so neither joint jumps.
    thigh = sweep - 2.0f * sweep * (0.5f - 0.5f * std::cos(s * kTau * 0.5f));
    knee = 4.0f + lift * std::sin(s * kTau * 0.5f);
  }
  p.euler[upper].x = thigh;
  p.euler[lower].x = knee;
  // Turns the foot against the thigh by 30 percent, so the sole tips less than the leg does.
  p.euler[foot].x = -thigh * 0.3f;
}

// Both legs run the same cycle half a stride apart, so one is on the ground while the other
// swings. The hips drop by the full bob at phases 0, 0.5 and 1 and not at all at 0.25 and 0.75.
Pose Gait(float phase, float sweep, float lift, float armSwing, float lean, float bob) {
  Pose p;
  Leg(p, kLUpperLeg, kLLowerLeg, kLFoot, phase, sweep, lift);
  Leg(p, kRUpperLeg, kRLowerLeg, kRFoot, phase + 0.5f, sweep, lift);
  // Arms swing against the legs.
  const float arm = armSwing * std::sin(phase * kTau);
  p.euler[kLUpperArm].x = -arm;
  p.euler[kRUpperArm].x = arm;
  p.euler[kLLowerArm].x = p.euler[kRLowerArm].x = -15.0f - lean;
  p.euler[kSpine].x = lean;
  // Lowest when the legs are furthest apart, twice a stride.
  p.hips.y = kHipHeight - bob * (0.5f + 0.5f * std::cos(phase * 2.0f * kTau));
  return p;
}

Pose Seated(float phase, float knee, float sway) {
  Pose p;
  p.hips.y = kSeatHips;
  // Thighs level and pointing forward. The knee angle adds to this: 90 brings the shin back to
  // vertical, while 80 leaves the foot a little in front.
  p.euler[kLUpperLeg].x = p.euler[kRUpperLeg].x = -90.0f;
  p.euler[kLLowerLeg].x = p.euler[kRLowerLeg].x = knee;
  p.euler[kLUpperArm].x = p.euler[kRUpperArm].x = -25.0f;
  p.euler[kLLowerArm].x = p.euler[kRLowerArm].x = -45.0f;
  p.euler[kHead].y = sway * std::sin(phase * kTau);
  p.euler[kSpine].x = 1.5f * std::sin(phase * kTau * 2.0f);
  return p;
}

Pose Standing(float phase, int variant) {
  Pose p;
  const float s = std::sin(phase * kTau);
  switch (variant) {
    case 0:  // breathing
      p.euler[kSpine].x = 1.5f * s;
      break;
    case 1:  // weight from foot to foot, looking round
      p.euler[kHips].z = 3.0f * s;
      // Turns the legs back by as much as the hips roll, so they stay upright while the pelvis
      // tilts.
      p.euler[kLUpperLeg].z = p.euler[kRUpperLeg].z = -3.0f * s;
      // Half a sine wave: the head turns from 0 to 15 degrees and back within one loop, so the
      // ends still meet.
      p.euler[kHead].y = 15.0f * std::sin(phase * kTau * 0.5f);
      break;
    case 2:  // talking: nods, one hand moving with the words
      // The 3 here and the 2 below are whole cycles per loop, which brings both motions back to
      // their start at phase 1.
      p.euler[kHead].x = 6.0f * std::sin(phase * kTau * 3.0f);
      p.euler[kRUpperArm].x = -30.0f;
      p.euler[kRLowerArm].x = -70.0f + 15.0f * std::sin(phase * kTau * 2.0f);
      break;
    default:  // gesturing with both arms
      // The arms move in opposition: at s = 1 the left is at -60 and the right at -30.
      p.euler[kLUpperArm] = {-45.0f - 15.0f * s, 0.0f, -15.0f};
      p.euler[kRUpperArm] = {-45.0f + 15.0f * s, 0.0f, 15.0f};
      p.euler[kLLowerArm].x = p.euler[kRLowerArm].x = -50.0f;
      p.euler[kHead].y = 10.0f * s;
      break;
  }
  return p;
}

Pose Stairs(float phase, bool up) {
  // Feet lift to the next tread; the follower carries the body up or down.
  Pose p = Gait(phase, up ? 24.0f : 16.0f, up ? 75.0f : 45.0f, 10.0f, up ? 8.0f : -3.0f, 0.02f);
  // Brings the thighs further forward and bends the knees by the same amount, so the shins keep
  // the slant Gait gave them. Going up, the thigh ranges from -44 to 4 instead of -24 to 24.
  const float raise = up ? -20.0f : -8.0f;
  p.euler[kLUpperLeg].x += raise;
  p.euler[kRUpperLeg].x += raise;
  p.euler[kLLowerLeg].x -= raise;
  p.euler[kRLowerLeg].x -= raise;
  return p;
}

Pose Falling(float phase) {
  Pose p;
  // Reaches 1 at phase 0.8, so the fall takes 0.64 s of the 0.8 s clip and the body lies still for
  // the rest. The curve below starts and ends gently, passing 0.5 at the halfway point.
  const float t = std::min(1.0f, phase * 1.25f);
  const float ease = t * t * (3.0f - 2.0f * t);
  p.euler[kHips].x = -90.0f * ease;  // over backwards, onto the back
  p.hips.y = kHipHeight + (0.13f - kHipHeight) * ease;
  p.euler[kLUpperArm] = {0.0f, 0.0f, -70.0f * ease};
  p.euler[kRUpperArm] = {0.0f, 0.0f, 70.0f * ease};
  p.euler[kLUpperLeg].x = -15.0f * ease;
  p.euler[kLLowerLeg].x = 25.0f * ease;
  return p;
}

// Samples each motion once, then registers the clips under state names. Several names share a
// clip, so a change to an idle pose shows in all of them, such as Idle, Stand and wonder2 for Idle
// 0.
std::shared_ptr<AnimatorController> Make() {
  // Walk: a stride of 1.4 m in 1 s, each step sweeping the leg (0.9 m long) through 2 × 22.5°.
  auto walk = Sample("Walk", 1.0f, true, 16,
                     [](float t) { return Gait(t, 22.5f, 40.0f, 18.0f, 2.0f, 0.03f); });
  auto run = Sample("Run", 0.7f, true, 14,
                    [](float t) { return Gait(t, 40.0f, 95.0f, 40.0f, 12.0f, 0.06f); });
  std::array<std::shared_ptr<AnimationClip>, 4> idle;
  const std::array<float, 4> idleLengths = {3.0f, 4.0f, 2.0f, 2.4f};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Idle " + std::to_string(i);
    idle[static_cast<size_t>(i)] = Sample(name.c_str(), idleLengths[static_cast<size_t>(i)], true,
                                          16, [i](float t) { return Standing(t, i); });
  }
  auto sit = Sample("Sit", 4.0f, true, 8, [](float t) { return Seated(t, 90.0f, 8.0f); });
  auto sitChild = Sample("Sitting2", 3.0f, true, 8, [](float t) {
    Pose p = Seated(t, 55.0f + 15.0f * std::sin(t * kTau), 4.0f);  // legs swing, feet off the floor
    // Has to follow the call to Seated, which sets the adult seat height.
    p.hips.y = kChildSeatHips;
    return p;
  });
  auto sitRelaxed =
      Sample("Sitting3", 5.0f, true, 8, [](float t) { return Seated(t, 80.0f, 20.0f); });
  auto up = Sample("StairsUp", 1.0f, true, 16, [](float t) { return Stairs(t, true); });
  auto down = Sample("StairsDown", 1.0f, true, 16, [](float t) { return Stairs(t, false); });
  // The one clip that doesn't loop, because its last key (lying down) differs from its first
  // (standing).
  auto fall = Sample("Fall", 0.8f, false, 10, Falling);

  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle 0", idle[0]).AddState("Idle 1", idle[1]);
  c->AddState("Idle 2", idle[2]).AddState("Idle 3", idle[3]);
  c->AddState("Idle", idle[0]).AddState("Stand", idle[0]);
  c->AddState("Talk", idle[2]).AddState("Gesture", idle[3]);
  c->AddState("Walk", walk).AddState("Run", run);
  c->AddState("Sit", sit).AddState("Sitting2", sitChild).AddState("Sitting3", sitRelaxed);
  c->AddState("StairsUp", up).AddState("StairsDown", down);
  c->AddState("Fall", fall);
  c->AddState("wonder1", idle[1])
      .AddState("wonder2", idle[0])
      .AddState("wonder3", idle[1], 0, 0.7f);
  c->AddState("Interact1", idle[2])
      .AddState("Interact2", idle[3])
      .AddState("Interact3", idle[2], 0, 1.3f);
  c->SetDefaultState("Idle 0");
  return c;
}

}  // namespace

// Built on the first call and then shared by all figures. It is handed out as const because a
// change would reach every animator using it.
std::shared_ptr<const AnimatorController> Controller() {
  static const std::shared_ptr<const AnimatorController> controller = Make();
  return controller;
}

}  // namespace wh::PeopleClips
