// Developer-console commands of the vehicle: writing the player bus's driving inputs by hand,
// used by scripted runs and test drives until the input component drives the bus.
#pragma once

namespace wh {

class Engine;

// "vehicle.input throttle|brake|steer|handbrake VALUE".
void RegisterVehicleConsoleCommands(Engine& engine);

}  // namespace wh
