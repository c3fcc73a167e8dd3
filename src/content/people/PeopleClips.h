// The people's animation clips, made in code, and the controller that names them: the
// passengers' "StairsUp", "StairsDown", "Walk", "Sit" and "Idle 0".."Idle 3", the menu
// civilians' "Sitting2", "Sitting3", "Stand", "Talk" and "Gesture", the pedestrians' "Idle",
// "Run", "wonder1".."wonder3", "Interact1".."Interact3", and "Fall".
#pragma once

#include <memory>

namespace wh {

class AnimatorController;

namespace PeopleClips {

inline constexpr float kHipHeight = 0.95f;
// A seated adult's hips, and a seated child's: a child of 0.68 an adult's height sits on a
// seat made for adults, so its hips ride higher over its feet.
inline constexpr float kSeatHips = 0.5f;
inline constexpr float kChildSeatHips = 0.66f;
// Ground speed of the walk and run clips at playback speed 1 for a figure of height 1; the
// pedestrian package plays them at the speed it walks so that feet do not slide.
inline constexpr float kWalkSpeed = 1.4f;
inline constexpr float kRunSpeed = 4.0f;

std::shared_ptr<const AnimatorController> Controller();

}  // namespace PeopleClips
}  // namespace wh
