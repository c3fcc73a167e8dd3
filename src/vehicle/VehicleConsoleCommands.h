// Developer-console commands of the vehicle, for scripted runs and test drives: the player bus's
// driving inputs by hand, its pause, and what its tyres leave on the ground.
#pragma once

namespace wh {

class Engine;

// "vehicle.input throttle|brake|steer|handbrake VALUE", "vehicle.pause on|off",
// "vehicle.tyres [MIN_MARKS MIN_PARTICLES]".
void RegisterVehicleConsoleCommands(Engine& engine);

}  // namespace wh
