// The crash panel's offer to continue a parking level after a crash for a rewarded
// advertisement; the console's `parking.continue` makes the offer and grants it as a watched
// advertisement would.
#pragma once

namespace wh {

class GameObject;

// Adds the "ContinueOnCrash" button to the crash panel.
void BuildCrashPanelContinue(GameObject* crashPanel);
// `parking.continue`: the continue reward, offered and granted through the reward handler.
void RegisterCrashContinueCommands();

}  // namespace wh
