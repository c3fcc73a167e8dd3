/*
 * Registers a console command whose handler may first set the application's reachability and then
 * reads it back, so setting and asking share one reply.
 */
#include "platform/core/NetworkSwitch.h"

#include "platform/core/Engine.h"

namespace wh {

// The handler keeps a reference to engine, so engine must outlive the registered command.
void RegisterNetworkSwitch(Engine& engine) {
  engine.GetConsole().Register(
      "app.network", "app.network [online|offline]: the reachability the game sees, or set it",
      [&engine](const std::vector<std::string>& args) {
        Application& app = engine.App();
        if (args.size() == 1 && args[0] == "online") {
          app.SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        } else if (args.size() == 1 && args[0] == "offline") {
          app.SetInternetReachability(NetworkReachability::NotReachable);
        } else if (!args.empty()) {
          // Refused arguments return here with the reachability left as it was.
          return ConsoleResult{false, "usage: app.network [online|offline]"};
        }
        const bool online = app.InternetReachability() != NetworkReachability::NotReachable;
        return ConsoleResult{true, online ? "online" : "offline"};
      });
}

}  // namespace wh
