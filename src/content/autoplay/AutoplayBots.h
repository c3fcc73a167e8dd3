// Which bot plays which mode. A mode without a bot cannot be played automatically.
#pragma once

#include "state/UiModeSelection.h"

namespace wh {

class AutoplayBot;
class GameObject;

// Adds the bot for `mode` to `host`; null when no bot plays that mode.
AutoplayBot* AddAutoplayBot(UiModeSelection::Modes mode, GameObject& host);

}  // namespace wh
