/*
 * Maps a game mode to the bot component that can play it, with the city and offroad variants of a
 * mode sharing one bot.
 */
#include "content/autoplay/AutoplayBots.h"

#include "content/autoplay/FreeDriveBot.h"
#include "content/autoplay/ParkingBot.h"
#include "content/autoplay/PickDropBot.h"
#include "platform/core/GameObject.h"

namespace wh {

AutoplayBot* AddAutoplayBot(UiModeSelection::Modes mode, GameObject& host) {
  switch (mode) {
    case UiModeSelection::Modes::CityPickDrop:
    case UiModeSelection::Modes::OffroadPickDrop:
      return host.AddComponent<PickDropBot>();
    case UiModeSelection::Modes::BusParking:
    case UiModeSelection::Modes::SteeringOnlyParking:
      return host.AddComponent<ParkingBot>();
    case UiModeSelection::Modes::CityFreeDrive:
    case UiModeSelection::Modes::OffroadFreeDrive:
      return host.AddComponent<FreeDriveBot>();
    // Nothing has been added to the host here, so the caller can simply destroy it.
    default:
      return nullptr;
  }
}

}  // namespace wh
