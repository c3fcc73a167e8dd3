// How many levels each mode with levels has, read from the maps the levels come from, so that
// the level lists have one button per level the mode managers can start.
#pragma once

#include "state/UiModeSelection.h"

namespace wh {

struct MenuLevelCounts {
  int cityPickDrop = 10;
  int offroadPickDrop = 10;
  int busParking = 10;
  int steeringOnlyParking = 10;

  int For(UiModeSelection::Modes mode) const;
  // From content/maps; a map that cannot be read keeps its count, with a warning naming it.
  static MenuLevelCounts FromContent();
};

}  // namespace wh
