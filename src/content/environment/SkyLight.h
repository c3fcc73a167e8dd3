// The scene's sun by day or moon by night: one directional light every driving ground and look
// book shares, so the worlds read alike.
#pragma once

#include "platform/core/Vector3.h"

namespace wh {

class Light;
class Transform;

// A directional light named "Sun" or "Moon" under `parent`, turned by `euler` (degrees), warm
// white at `dayIntensity` by day and a dim blue by night; it becomes the render settings' sun,
// so call it after the settings are set.
Light* AddSkyLight(Transform* parent, bool night, float dayIntensity = 0.9f,
                   const Vector3& euler = {50.0f, -30.0f, 0.0f});

}  // namespace wh
