// Simulates losing and regaining the connection: the console command "app.network" sets the
// reachability the game reads (a desktop machine otherwise always reports a network).
#pragma once

namespace wh {

class Engine;
void RegisterNetworkSwitch(Engine& engine);

}  // namespace wh
