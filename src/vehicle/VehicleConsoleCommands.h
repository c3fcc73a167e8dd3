// Developer-console commands of the vehicle: writing the player bus's driving inputs by hand,
// for scripted runs and test drives.
#pragma once

namespace wh {

class Engine;

// "vehicle.input throttle|brake|steer|handbrake VALUE", "vehicle.tyres".
void RegisterVehicleConsoleCommands(Engine& engine);

}  // namespace wh
