/*
 * Draws an advertisement's picture out of flat coloured shapes. Build picks the scene: three of
 * the values are the same side view of a bus with other proportions, and the other three lay a
 * background first and put the bus on top. Later shapes cover earlier ones, so the order of the
 * calls is part of each drawing. Positions are fractions of the given size, which lets one scene
 * serve both a card and a banner. Nothing is kept after the call; the shapes live on as children
 * of the parent.
 */
#include "platform/ui/AdPicture.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace wh {
namespace {

const Color kGlass{0.16f, 0.22f, 0.3f, 1.0f};
const Color kTyre{0.08f, 0.08f, 0.09f, 1.0f};
const Color kHub{0.7f, 0.72f, 0.75f, 1.0f};
const Color kAsphalt{0.24f, 0.25f, 0.27f, 1.0f};
const Color kPaint{0.95f, 0.95f, 0.92f, 1.0f};

// A shape at (x, y) from the parent's bottom-left corner, in canvas units.
Image* Shape(const char* name, Transform* parent, const Color& color, float x, float y, float w,
             float h, std::shared_ptr<const Sprite> sprite = nullptr) {
  Image* image = UiBuilder::CreateImage(name, parent, color, std::move(sprite));
  // Pictures are decoration: pointers pass through to whatever lies beneath.
  image->raycastTarget = false;
  RectTransform* rect = UiBuilder::RectOf(image->gameObject);
  rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
  rect->pivot = {0.0f, 0.0f};
  rect->anchoredPosition = {x, y};
  rect->sizeDelta = {w, h};
  return image;
}

// A bus from the side with its left end at x and its wheels on y; `length` sets the
// proportions, 1 for a city bus.
void SideBus(Transform* parent, const Color& paint, float x, float y, float width, float length) {
  // For the same width a longer bus is drawn flatter: width 100 gives a height of 30 at length 1,
  // and about 23 at 1.3. The floor of 0.6 limits the height and keeps a zero length from dividing.
  const float height = width * 0.3f / std::max(length, 0.6f);
  // This is a radius. The body's lower edge is raised by 0.45 of it, which puts the tyres' centres
  // on that edge.
  const float wheel = std::min(height * 0.36f, width * 0.06f);
  const float bodyY = y + wheel * 0.45f;
  Shape("Body", parent, paint, x, bodyY, width, height, Sprite::RoundedRectangle(0.18f));
  const float bandY = bodyY + height * 0.45f;
  const float bandH = height * 0.38f;
  // The fraction is dropped: length 1 gives 6 windows, 1.3 gives 7 and 0.7 gives 4. The lower
  // bound also keeps the division below away from zero.
  const int windows = std::clamp(static_cast<int>(length * 6.0f), 3, 8);
  const float gap = width * 0.02f;
  // At width 100 with 6 windows each is about 11.3 wide with a gap of 2, so the row runs from 16
  // to 94.
  const float windowW = (width * 0.8f - gap * windows) / windows;
  for (int i = 0; i < windows; ++i) {
    Shape("Window", parent, kGlass, x + width * 0.16f + i * (windowW + gap), bandY, windowW, bandH,
          Sprite::RoundedRectangle(0.15f));
  }
  // The windscreen is at the left end, so the bus faces left; it reaches lower than the side
  // windows.
  Shape("Windscreen", parent, kGlass, x + width * 0.02f, bandY - height * 0.25f, width * 0.09f,
        bandH + height * 0.25f, Sprite::RoundedRectangle(0.2f));
  Shape("Stripe", parent, Color::Lerp(paint, Color::White(), 0.55f), x, bodyY + height * 0.22f,
        width, height * 0.07f);
  const float wheelXs[] = {0.16f, 0.7f, 0.84f};
  const int wheelCount = length > 1.15f ? 3 : 2;
  for (int i = 0; i < wheelCount; ++i) {
    // Two-wheeled buses have their rear wheel at 0.8, between the pair at 0.7 and 0.84 that a bus
    // longer than 1.15 gets.
    const float cx = x + width * (i == 1 && wheelCount == 2 ? 0.8f : wheelXs[i]);
    Shape("Wheel", parent, kTyre, cx - wheel, y - wheel * 0.55f, wheel * 2.0f, wheel * 2.0f,
          Sprite::Ellipse());
    Shape("Hub", parent, kHub, cx - wheel * 0.45f, y - wheel * 0.1f, wheel * 0.9f, wheel * 0.9f,
          Sprite::Ellipse());
  }
}

void CityMap(Transform* parent, const Color& paint, const Vector2& size) {
  Shape("Ground", parent, kAsphalt, 0.0f, 0.0f, size.x, size.y, Sprite::RoundedRectangle(0.05f));
  const Color blocks[] = {
      {0.55f, 0.62f, 0.7f, 1.0f}, {0.75f, 0.68f, 0.55f, 1.0f}, {0.45f, 0.6f, 0.45f, 1.0f}};
  const float cellW = size.x / 4.0f;
  const float cellH = size.y / 3.0f;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      // Row plus column picks the colour, so blocks side by side or one above the other always
      // differ. The margins left in each cell show the asphalt as streets.
      Shape("Block", parent, blocks[(row + col) % 3], col * cellW + cellW * 0.12f,
            row * cellH + cellH * 0.15f, cellW * 0.76f, cellH * 0.7f,
            Sprite::RoundedRectangle(0.1f));
    }
  }
  SideBus(parent, paint, size.x * 0.3f, size.y * 0.05f, size.x * 0.4f, 1.0f);
}

void Hills(Transform* parent, const Color& paint, const Vector2& size) {
  Shape("Sky", parent, {0.62f, 0.8f, 0.93f, 1.0f}, 0.0f, 0.0f, size.x, size.y,
        Sprite::RoundedRectangle(0.05f));
  // The hills' lower halves hide behind the track, which covers the picture's foot.
  Shape("FarHill", parent, {0.42f, 0.58f, 0.36f, 1.0f}, 0.0f, 0.0f, size.x * 0.6f, size.y * 0.8f,
        Sprite::Ellipse());
  Shape("NearHill", parent, {0.55f, 0.44f, 0.3f, 1.0f}, size.x * 0.4f, 0.0f, size.x * 0.6f,
        size.y * 0.6f, Sprite::Ellipse());
  Shape("Track", parent, {0.66f, 0.55f, 0.4f, 1.0f}, 0.0f, 0.0f, size.x, size.y * 0.3f,
        Sprite::RoundedRectangle(0.1f));
  // The bus stands at 0.3 of the height, the top edge of the track.
  SideBus(parent, paint, size.x * 0.25f, size.y * 0.3f, size.x * 0.5f, 0.9f);
}

void ParkingBay(Transform* parent, const Color& paint, const Vector2& size) {
  Shape("Ground", parent, kAsphalt, 0.0f, 0.0f, size.x, size.y, Sprite::RoundedRectangle(0.05f));
  const float bayW = size.x / 4.0f;
  // Four bays need five lines, hence `<=`. Each line is centred on its boundary, so the outer two
  // reach half their width past the picture.
  for (int i = 0; i <= 4; ++i) {
    Shape("Line", parent, kPaint, i * bayW - size.x * 0.008f, size.y * 0.1f, size.x * 0.016f,
          size.y * 0.8f);
  }
  // The target is the third bay from the left. It is partly transparent, so the ground shows
  // through, and wider than the roof drawn over it, so a rim stays visible.
  Shape("Target", parent, {0.95f, 0.8f, 0.2f, 0.45f}, bayW * 2.0f + bayW * 0.08f, size.y * 0.12f,
        bayW * 0.84f, size.y * 0.76f, Sprite::RoundedRectangle(0.1f));
  // The bus from above, nosing into the marked bay.
  Shape("Roof", parent, paint, bayW * 2.0f + bayW * 0.2f, size.y * 0.18f, bayW * 0.6f,
        size.y * 0.64f, Sprite::RoundedRectangle(0.2f));
  Shape("Hatch", parent, kGlass, bayW * 2.0f + bayW * 0.3f, size.y * 0.66f, bayW * 0.4f,
        size.y * 0.1f, Sprite::RoundedRectangle(0.2f));
}

}  // namespace

void AdPictureBuilder::Build(Transform* parent, AdPicture picture, const Color& accent,
                             const Vector2& size) {
  // There is no default case, so a value outside the enum draws nothing. In the side views the
  // bus's height follows from size.x alone; size.y only sets how high it stands.
  switch (picture) {
    case AdPicture::CityBus:
      SideBus(parent, accent, size.x * 0.05f, size.y * 0.15f, size.x * 0.9f, 1.0f);
      break;
    case AdPicture::Coach:
      SideBus(parent, accent, size.x * 0.02f, size.y * 0.15f, size.x * 0.96f, 1.3f);
      break;
    case AdPicture::MidiBus:
      SideBus(parent, accent, size.x * 0.15f, size.y * 0.15f, size.x * 0.7f, 0.7f);
      break;
    case AdPicture::CityMap:
      CityMap(parent, accent, size);
      break;
    case AdPicture::OffroadHills:
      Hills(parent, accent, size);
      break;
    case AdPicture::ParkingBay:
      ParkingBay(parent, accent, size);
      break;
  }
}

}  // namespace wh
