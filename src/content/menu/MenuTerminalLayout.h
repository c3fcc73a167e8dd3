// Where the menu terminal's crowd goes: the benches with their seats, the standing spots in
// small groups, the slots of the walkers coming towards the camera and going away, and the two
// walking circuits (along the platform's front, and on the grass behind the shelter) that
// keep clear of the bus's lane, the shelter's posts, the sign and the benches.
#pragma once

namespace wh {

class MenuTerminalCivilians;
class Transform;

namespace MenuTerminalLayout {

// The platform's surface and the grass beside it.
inline constexpr float kPlatformTop = 0.18f;
inline constexpr float kGrass = 0.0f;
// A seat's top above the floor under the sitter: where an adult's thighs rest in the seated
// clips (a child's seated clip lifts its hips to the same seat).
inline constexpr float kSeatHeight = 0.39f;
// The front circuit's two lanes, between the kerb's sign and the shelter's posts.
inline constexpr float kComingLaneX = 3.55f;
inline constexpr float kGoingLaneX = 2.9f;
// The back circuit, on the grass between the platform's edge and the trees.
inline constexpr float kComingBackLaneX = 7.85f;
inline constexpr float kGoingBackLaneX = 8.55f;
// Both circuits turn this far along the platform, out of the camera's view.
inline constexpr float kTurnZ = 27.0f;

// Builds the benches and the slot parents and paths under `parent`, and hands them to `crowd`.
void Build(Transform* parent, MenuTerminalCivilians& crowd);
// Lamp posts along the platform's back edge and a lamp under the shelter's roof, lit at night.
void BuildLamps(Transform* parent, bool night);
// Where the lamp posts stand along the platform's back edge.
inline constexpr float kLampPostX = 7.1f;

}  // namespace MenuTerminalLayout
}  // namespace wh
