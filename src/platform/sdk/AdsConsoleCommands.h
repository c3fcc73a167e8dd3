// Console commands that drive the ads SDK by hand, for scripted runs, screenshots and testers:
// start it, load and show each format, put up banners, close the card, read the state.
#pragma once

namespace wh {
class Console;
}

namespace wh::ads {

void RegisterAdsConsoleCommands(Console& console);

}  // namespace wh::ads
