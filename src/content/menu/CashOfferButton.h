// The menu's free-cash offers: a card with the advertisement's icon, a caption and the amount.
// Pressing one asks the reward handler for a rewarded ad that pays the amount into the stored cash.
#pragma once

#include <cstdint>

#include "content/ui/UiFactory.h"

namespace wh {

class Button;
class GameObject;

namespace menu_build {

// Children "Icon", "Caption" and "Amount" ("+1,500 $"); the clock keeps running while the ad
// plays and the outcome shows in the centred panels.
Button* MakeCashOffer(const char* name, GameObject* parent, const ui::Box& box, int32_t amount);

}  // namespace menu_build
}  // namespace wh
