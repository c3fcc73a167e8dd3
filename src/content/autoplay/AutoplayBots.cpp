#include "content/autoplay/AutoplayBots.h"

#include "content/autoplay/PickDropBot.h"
#include "platform/core/GameObject.h"

namespace wh {

AutoplayBot* AddAutoplayBot(UiModeSelection::Modes mode, GameObject& host) {
  switch (mode) {
    case UiModeSelection::Modes::CityPickDrop:
    case UiModeSelection::Modes::OffroadPickDrop:
      return host.AddComponent<PickDropBot>();
    default:
      return nullptr;
  }
}

}  // namespace wh
