// A 2 m box on a plane under a sun standing 45 degrees up in the east (its light travels towards
// -x), seen from straight above with +x to the right: the box's shadow falls on the ground west
// of it (screen left of the box), the ground east of it stays in sunlight. The fixture of the
// shadow picture test.
#pragma once

namespace wh {

class Scene;
inline constexpr const char* kShadowCheckSceneName = "ShadowCheck";

void BuildShadowCheckScene(Scene& scene);

}  // namespace wh
