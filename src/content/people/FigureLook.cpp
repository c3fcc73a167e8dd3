// Random looks drawn from small palettes, so that a crowd does not look cloned.
#include "content/people/FigureLook.h"

#include <array>

#include "platform/core/Random.h"

namespace wh {
namespace {

// Draws a person's look from the caller's generator: age first, since height, hair and bag depend
// on it, then build and colours picked from the fixed palettes below. Some draws happen only for
// certain ages or outcomes, so adding or reordering one shifts the values that later fields get
// from the same generator.
constexpr std::array<Color, 6> kSkins = {Color{0.96f, 0.8f, 0.69f},  Color{0.87f, 0.68f, 0.53f},
                                         Color{0.76f, 0.57f, 0.42f}, Color{0.6f, 0.42f, 0.3f},
                                         Color{0.45f, 0.3f, 0.2f},   Color{0.32f, 0.21f, 0.15f}};
constexpr std::array<Color, 6> kHair = {Color{0.08f, 0.06f, 0.05f}, Color{0.3f, 0.18f, 0.1f},
                                        Color{0.55f, 0.38f, 0.2f},  Color{0.85f, 0.7f, 0.45f},
                                        Color{0.5f, 0.2f, 0.1f},    Color{0.15f, 0.1f, 0.08f}};
constexpr std::array<Color, 10> kClothes = {Color{0.75f, 0.15f, 0.15f}, Color{0.15f, 0.3f, 0.65f},
                                            Color{0.2f, 0.55f, 0.3f},   Color{0.9f, 0.75f, 0.2f},
                                            Color{0.9f, 0.9f, 0.88f},   Color{0.25f, 0.25f, 0.28f},
                                            Color{0.55f, 0.35f, 0.6f},  Color{0.95f, 0.5f, 0.2f},
                                            Color{0.4f, 0.6f, 0.85f},   Color{0.5f, 0.4f, 0.3f}};
constexpr std::array<Color, 4> kTrousers = {Color{0.12f, 0.14f, 0.25f}, Color{0.2f, 0.2f, 0.2f},
                                            Color{0.45f, 0.38f, 0.28f}, Color{0.3f, 0.35f, 0.45f}};

// Relies on the integer Range leaving out its upper bound: six colours need indices 0 to 5, and a
// 6 would read past the array.
template <size_t N>
Color Pick(Rng& rng, const std::array<Color, N>& palette) {
  return palette[static_cast<size_t>(rng.Range(0, static_cast<int>(N)))];
}

}  // namespace

FigureLook FigureLook::Random(Rng& rng) {
  FigureLook look;
  const int roll = rng.Range(0, 10);
  // Of the ten rolls, 0 and 1 give a child, 2 and 3 an elderly person, and 4 to 9 an adult.
  look.age = roll < 2 ? Age::Child : roll < 4 ? Age::Elderly : Age::Adult;
  look.height = look.age == Age::Child ? rng.Range(0.55f, 0.75f) : rng.Range(0.92f, 1.08f);
  // Shrinks the adult range of 0.92 to 1.08 to about 0.88 to 1.04.
  if (look.age == Age::Elderly) look.height *= 0.96f;
  look.girth = rng.Range(0.85f, 1.3f);
  look.skin = Pick(rng, kSkins);
  look.hair = look.age == Age::Elderly ? Color{0.8f, 0.8f, 0.78f} : Pick(rng, kHair);
  look.top = Pick(rng, kClothes);
  // One time in three the legs take a colour from the brighter clothes palette.
  look.legs = rng.Range(0, 3) == 0 ? Pick(rng, kClothes) : Pick(rng, kTrousers);
  look.shoes = rng.Range(0, 2) == 0 ? Color{0.1f, 0.1f, 0.1f} : Color{0.45f, 0.3f, 0.2f};
  look.bag = look.age != Age::Child && rng.Range(0, 3) == 0;
  look.longHair = rng.Range(0, 2) == 0;
  return look;
}

}  // namespace wh
