// The network's creatives: the game's own buses, maps and modes, one look per advertisement.
#pragma once

#include "platform/ui/AdCardView.h"

namespace wh {
class Rng;
}

namespace wh::ads {

class HouseAds {
 public:
  static int Count();
  // Any index is taken modulo the count.
  static const AdLook& At(int index);
  static int Pick(Rng& rng);
};

}  // namespace wh::ads
