/*
 * Builds a two-leaf door and the animation that opens and shuts it. The same pose functions place
 * the leaves and key the clips, so the door is built in the pose its default state holds. Clips
 * find the leaves by node name, so the names in both functions must match.
 */
#include "content/vehicles/BusDoor.h"

#include "content/vehicles/BusPart.h"
#include "platform/render/MeshBuilder.h"

namespace wh {
namespace {

// Leaf positions in the door node: closed flush in the opening, open pushed out by `kOut`
// and slid beside the opening.
constexpr float kOut = 0.09f;

// `dir` is 1 for the front leaf and -1 for the rear; `w` spans both. With w = 1.2 the centres lie
// at 0.3 and -0.3.
Vector3 Closed(float dir, float w) {
  return {0.0f, 0.0f, dir * w * 0.25f};
}
Vector3 PushedOut(float dir, float w) {
  return {kOut, 0.0f, dir * w * 0.25f};
}
// With w = 1.2 the centre is at 0.86 and the leaf 0.58 wide, so its inner edge, at 0.57, still
// overlaps the opening's edge at 0.6.
Vector3 Opened(float dir, float w) {
  return {kOut, 0.0f, dir * (w * 0.75f - 0.04f)};
}

// Opening pushes out for the first 0.36 s of 1.2, then slides; closing retraces this, sliding
// until 0.84 s, so the leaves never slide while flush.
void KeyLeaf(AnimationClip& clip, const char* leaf, float dir, float w, bool opening) {
  const float t = kDoorSwingSeconds;
  if (opening) {
    clip.Key(AnimatedProperty::Position, 0.0f, Closed(dir, w), leaf);
    clip.Key(AnimatedProperty::Position, t * 0.3f, PushedOut(dir, w), leaf);
    clip.Key(AnimatedProperty::Position, t, Opened(dir, w), leaf);
  } else {
    clip.Key(AnimatedProperty::Position, 0.0f, Opened(dir, w), leaf);
    clip.Key(AnimatedProperty::Position, t * 0.7f, PushedOut(dir, w), leaf);
    clip.Key(AnimatedProperty::Position, t, Closed(dir, w), leaf);
  }
}

}  // namespace

std::shared_ptr<const AnimatorController> BusDoorController(float w) {
  auto open = std::make_shared<AnimationClip>("Open");
  auto close = std::make_shared<AnimationClip>("Close");
  auto closed = std::make_shared<AnimationClip>("Closed");
  for (const auto& [leaf, dir] : {std::pair{"LeafFront", 1.0f}, std::pair{"LeafRear", -1.0f}}) {
    KeyLeaf(*open, leaf, dir, w, true);
    KeyLeaf(*close, leaf, dir, w, false);
    closed->Key(AnimatedProperty::Position, 0.0f, Closed(dir, w), leaf);
  }
  open->SetLength(kDoorSwingSeconds);
  close->SetLength(kDoorSwingSeconds);
  // A single key at time 0 gives no duration, so the length is set by hand.
  closed->SetLength(kDoorSwingSeconds).SetLooping(true);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Closed", closed).AddState("Open", open).AddState("Close", close);
  controller->SetDefaultState("Closed");
  return controller;
}

Animator* BuildBusDoor(Transform* root, const BusShape& b, const BusLivery& l) {
  // Leaves a gap of 0.04 above and below the leaves.
  const float h = b.doorTop - b.bottom - 0.08f;
  Transform* door =
      BusNode("Door", root, {b.HalfWidth() + 0.025f, b.bottom + 0.04f + h * 0.5f, b.doorZ});
  // The dark opening behind the leaves, seen when they stand open.
  BusPart("Doorway", door, MeshBuilder::Box({0.02f, h, b.doorWidth}), l.trim, {-0.01f, 0.0f, 0.0f});
  const float leafW = b.doorWidth * 0.5f - 0.02f;
  for (const auto& [name, dir] : {std::pair{"LeafFront", 1.0f}, std::pair{"LeafRear", -1.0f}}) {
    Transform* leaf = BusNode(name, door, Closed(dir, b.doorWidth));
    BusPart("Frame", leaf, MeshBuilder::Box({0.04f, h, leafW}), l.paint);
    BusPart("Pane", leaf, MeshBuilder::Box({0.02f, h - 0.5f, leafW - 0.12f}), l.glass,
            {0.015f, 0.1f, 0.0f});
  }
  auto* animator = door->gameObject->AddComponent<Animator>();
  animator->controller = BusDoorController(b.doorWidth);
  return animator;
}

}  // namespace wh
