// The game's own advertisement drawn as a full-screen card over everything: a dimmed screen,
// a coloured card with a bold title, a tagline and a picture, an "Ad" badge, a status line
// (the countdown) and the close and skip buttons, which the caller wires up.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/ui/AdPicture.h"

namespace wh {

class Button;
class GameObject;
class Text;
class Transform;

struct AdLook {
  std::string title;
  std::string tagline;
  Color card;
  Color accent;
  AdPicture picture = AdPicture::CityBus;
  bool test = false;  // a test unit's ad: the badge reads "Test Ad"
};

class AdCardView {
 public:
  // Builds the card under `parent`, a rectangle of `screen` canvas units filling the screen.
  AdCardView(Transform* parent, const AdLook& look, const Vector2& screen);

  GameObject* Root() const { return root_; }
  Button* CloseButton() const { return close_; }
  Button* SkipButton() const { return skip_; }
  Text* Status() const { return status_; }
  void SetStatus(const std::string& text);
  void SetCloseShown(bool shown);
  void SetSkipShown(bool shown);

 private:
  GameObject* root_ = nullptr;
  Button* close_ = nullptr;
  Button* skip_ = nullptr;
  Text* status_ = nullptr;
};

// A banner strip: the same look squeezed into a banner's rectangle (screen pixels, origin
// bottom-left): picture, title, tagline when there is room, and the badge.
class AdBannerStrip {
 public:
  static GameObject* Build(Transform* parent, const AdLook& look, const Vector2& position,
                           const Vector2& size);
};

}  // namespace wh
