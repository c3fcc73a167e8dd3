#include "content/menu/CashOfferButton.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/menu/MainMenuCanvas.h"
#include "content/menu/MenuStyle.h"
#include "platform/core/GameObject.h"
#include "platform/core/NumberFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "services/MyRewardType.h"

namespace wh::menu_build {

using namespace menu_style;

Button* MakeCashOffer(const char* name, GameObject* parent, const ui::Box& box, int32_t amount) {
  Button* offer = ui::MakeButton(name, parent, "", box, nullptr, kCard);
  const float w = box.size.x, h = box.size.y;
  // The gold edge tells the offer from the menu's plain buttons.
  GameObject* edge = MakeFrame("Edge", offer->gameObject, kGold, 4.0f);
  UiBuilder::RectOf(edge)->Stretch();
  const float icon = h * 0.55f, margin = h * 0.12f;
  Image* badge = ui::MakeImage("Icon", offer->gameObject, At(0.0f, 0.5f, margin, 0, icon, icon),
                               Color::White());
  badge->sprite = AdIcon();
  badge->raycastTarget = false;
  // The texts share the room right of the icon: the caption above, the amount below, each as
  // large as the card's height allows and narrow enough for its line ("+25,000 $" included).
  const float left = margin * 2 + icon, textWidth = w - left - margin;
  const float x = left + textWidth / 2 - w / 2;
  ui::MakeText("Caption", offer->gameObject, "FREE CASH",
               At(0.5f, 1.0f, x, -h * 0.08f, textWidth, h * 0.4f),
               std::min(h * 0.32f, textWidth / 5.8f));
  ui::MakeText("Amount", offer->gameObject, fmt::format("+{} $", FormatN0(amount)),
               At(0.5f, 0.0f, x, h * 0.06f, textWidth, h * 0.5f),
               std::min(h * 0.44f, textWidth / 5.0f), kGold);
  auto* reward = offer->gameObject->AddComponent<MyRewardType>();
  reward->MyRewardtype = MyRewardType::RewardType::GetCash;
  reward->Amount = amount;
  reward->_stopTimeOnClick = false;
  reward->_infoPanelPos = MyRewardType::InfoPanelPosition::Centre;
  return offer;
}

}  // namespace wh::menu_build
