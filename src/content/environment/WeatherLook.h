// The sky, light and fog of a time of day and weather, shared by every driving ground.
#pragma once

#include "platform/render/RenderSettings.h"

namespace wh {

// Day or night look: a light haze by day, darkness and fog at night; rain adds a grey, denser
// haze and dims the ambient light.
RenderSettings WeatherLook(bool night, bool rainy);

}  // namespace wh
