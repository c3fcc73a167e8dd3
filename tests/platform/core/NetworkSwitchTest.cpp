// The console's reachability switch, which scripted runs and testers use to lose the network.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/NetworkSwitch.h"

namespace wh {
namespace {

// The command without a word reports the current state; with a word it sets the state and echoes
// it. Both are compared with what the engine itself says.
TEST(NetworkSwitch, SetsAndReportsTheReachabilityAndRefusesOtherWords) {
  Engine engine;
  RegisterNetworkSwitch(engine);
  Console& console = engine.GetConsole();
  EXPECT_EQ(console.Execute("app.network").output, "online");
  EXPECT_EQ(console.Execute("app.network offline").output, "offline");
  EXPECT_EQ(engine.App().InternetReachability(), NetworkReachability::NotReachable);
  // Sent while offline, so a refused word that fell back to the online default would be noticed by
  // the check that follows.
  ConsoleResult bad = console.Execute("app.network sideways");
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(engine.App().InternetReachability(), NetworkReachability::NotReachable)
      << "a refused word changed the switch";
  EXPECT_EQ(console.Execute("app.network online").output, "online");
  EXPECT_NE(engine.App().InternetReachability(), NetworkReachability::NotReachable);
}

}  // namespace
}  // namespace wh
