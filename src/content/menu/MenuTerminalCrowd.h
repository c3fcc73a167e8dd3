// The people of the main menu's terminal: their templates (adults named with "Char", children
// with "Kid") and the crowd object that fills the terminal's benches, spots and paths.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Prefab.h"

namespace wh {

class MenuTerminalCivilians;
class Transform;

struct MenuCrowdSize {
  int sitting = 16;
  int standing = 20;
  int walking = 24;
};

// Adults and children who all look different; the same seed gives the same people.
std::vector<Prefab> BuildMenuCivilianTemplates(uint64_t seed);

// The layout and the crowd under `parent`; the crowd fills the terminal once it starts.
MenuTerminalCivilians* BuildMenuTerminalCrowd(Transform* parent, MenuCrowdSize size = {},
                                              uint64_t seed = 7);

}  // namespace wh
