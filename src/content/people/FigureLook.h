// What makes one procedural person look unlike the next: age, build, skin, hair, clothes, bag.
#pragma once

#include "platform/core/Color.h"

namespace wh {

class Rng;

struct FigureLook {
  enum class Age { Adult, Elderly, Child };
  Age age = Age::Adult;
  float height = 1.0f;  // scale of the whole figure (1 = 1.75 m)
  float girth = 1.0f;   // scale of the torso's width and depth
  Color skin{0.85f, 0.67f, 0.52f};
  Color hair{0.2f, 0.13f, 0.08f};
  Color top{0.2f, 0.35f, 0.7f};
  Color legs{0.15f, 0.15f, 0.2f};
  Color shoes{0.1f, 0.1f, 0.1f};
  bool bag = false;
  bool longHair = false;

  static FigureLook Random(Rng& rng);
};

}  // namespace wh
