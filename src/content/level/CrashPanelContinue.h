// The crash panel's offer to continue a parking level after a crash. Continuing is a rewarded
// advertisement; until the game offers rewarded advertisements the button only says so, and the
// console's `parking.continue` grants the reward as the advertisement's reward callback would.
#pragma once

namespace wh {

class GameObject;

// Adds the "ContinueOnCrash" button to the crash panel.
void BuildCrashPanelContinue(GameObject* crashPanel);
// `parking.continue`: the continue reward's outcome, as granted after the advertisement.
void RegisterCrashContinueCommands();
// What granting the continue reward does: the parking manager pushes the bus clear and
// re-arms the collision checks. False when no parking level is running.
bool GrantContinueOnCrash();

}  // namespace wh
