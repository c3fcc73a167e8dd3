/*
 * Builds an advertisement out of UiBuilder elements, either as a full-screen card or as a banner
 * strip. Both work out their layout once from the size they are given and pin each child by its
 * bottom-left corner, so the contents do not reflow if that size changes later. The card keeps
 * pointers to its root, status line and two buttons, and its setters only change text or
 * visibility afterwards. The banner keeps nothing and hands its root object back to the caller.
 * Both leave the picture to AdPictureBuilder.
 */
#include "platform/ui/AdCardView.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace wh {
namespace {

const Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
const Color kBadge{0.98f, 0.8f, 0.15f, 1.0f};

// Places `rect` with its bottom-left corner at (x, y) of its parent.
void At(RectTransform* rect, float x, float y, float w, float h) {
  // With both anchors on one point, the size does not depend on the parent's size.
  rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
  rect->pivot = {0.0f, 0.0f};
  rect->anchoredPosition = {x, y};
  rect->sizeDelta = {w, h};
}

// Returns the main text. A bold label also has a child named "Bold" with its own text and colour,
// so changing either on the label later means changing the child too.
Text* Label(const char* name, Transform* parent, const std::string& text, float size,
            TextAnchor anchor, float x, float y, float w, float h, bool bold = false) {
  Text* label = UiBuilder::CreateText(name, parent, text, size, anchor);
  label->color = kInk;
  At(UiBuilder::RectOf(label->gameObject), x, y, w, h);
  if (bold) {
    // The same text once more, a hair to the right, stands in for a bold face.
    Text* twin = UiBuilder::CreateText("Bold", label->transform, text, size, anchor);
    // The twin is a child of the label, so x is only the shift: 2 units at size 60, and the floor
    // of 1 at size 30 or less.
    At(UiBuilder::RectOf(twin->gameObject), std::max(1.0f, size / 30.0f), 0.0f, w, h);
    twin->color = kInk;
  }
  return label;
}

GameObject* Badge(Transform* parent, bool test, float x, float y, float height) {
  const std::string text = test ? "Test Ad" : "Ad";
  // The longer text needs the wider plate: at height 20 it is 64 wide for "Test Ad" and 32 for
  // "Ad". AdBannerStrip::Build repeats these two factors to align the badge to the right, so
  // change them together.
  const float width = height * (test ? 3.2f : 1.6f);
  Image* badge = UiBuilder::CreateImage("Badge", parent, kBadge, Sprite::RoundedRectangle(0.3f));
  badge->raycastTarget = false;
  At(UiBuilder::RectOf(badge->gameObject), x, y, width, height);
  Text* label = Label("Text", badge->transform, text, height * 0.7f, TextAnchor::MiddleCenter, 0, 0,
                      width, height);
  // Label paints its text white; this one is not bold, so a single colour change is enough to make
  // it dark.
  label->color = {0.1f, 0.1f, 0.1f, 1.0f};
  return badge->gameObject;
}

Button* CornerButton(const char* name, Transform* parent, const std::string& label, float x,
                     float y, float w, float h) {
  Button* button = UiBuilder::CreateButton(name, parent, label, {0.1f, 0.1f, 0.12f, 0.85f});
  At(UiBuilder::RectOf(button->gameObject), x, y, w, h);
  // The button's caption is looked up by its child's name. If there is no such child, the button
  // is still returned, with its caption settings untouched.
  if (auto* text = button->gameObject->transform->Find("Text")) {
    if (auto* t = text->gameObject->GetComponent<Text>()) {
      t->fontSize = h * 0.55f;
      t->color = kInk;
    }
  }
  return button;
}

}  // namespace

AdCardView::AdCardView(Transform* parent, const AdLook& look, const Vector2& screen) {
  // The dimmed screen takes every touch, so nothing of the game under the card reacts.
  Image* backdrop = UiBuilder::CreateImage("AdCard", parent, {0.0f, 0.0f, 0.0f, 0.88f});
  root_ = backdrop->gameObject;
  UiBuilder::RectOf(root_)->Stretch();

  const float cardH = screen.y * 0.84f;
  // The card is at most one and a half times as wide as it is high. A 1920 by 1080 screen gives
  // 1360.8 by 907.2 at (279.6, 86.4); on a 1000 by 1000 screen the screen's width decides instead,
  // giving 860 by 840.
  const float cardW = std::min(screen.x * 0.86f, cardH * 1.5f);
  const float cardX = (screen.x - cardW) * 0.5f;
  const float cardY = (screen.y - cardH) * 0.5f;
  Image* card =
      UiBuilder::CreateImage("Card", root_->transform, look.card, Sprite::RoundedRectangle(0.04f));
  // Touches on the card's face go through to the backdrop, which takes them.
  card->raycastTarget = false;
  At(UiBuilder::RectOf(card->gameObject), cardX, cardY, cardW, cardH);
  Transform* c = card->transform;

  const float pad = cardH * 0.05f;
  // From the bottom, in parts of the card's height, the rows are: call to action 0.06 to 0.15,
  // picture 0.20 to 0.62, tagline 0.68 to 0.75, title 0.76 to 0.90. Growing one means moving its
  // neighbours.
  const float titleSize = cardH * 0.1f;
  Label("Title", c, look.title, titleSize, TextAnchor::MiddleCenter, pad, cardH * 0.76f,
        cardW - 2 * pad, titleSize * 1.4f, true);
  Label("Tagline", c, look.tagline, titleSize * 0.42f, TextAnchor::MiddleCenter, pad, cardH * 0.68f,
        cardW - 2 * pad, titleSize * 0.7f);

  const Vector2 pictureSize{cardW * 0.62f, cardH * 0.42f};
  RectTransform* picture = UiBuilder::CreateRect("Picture", c);
  At(picture, (cardW - pictureSize.x) * 0.5f, cardH * 0.2f, pictureSize.x, pictureSize.y);
  // The builder draws to the size it is told, so this must be the size given to the rectangle
  // above.
  AdPictureBuilder::Build(picture->transform, look.picture, look.accent, pictureSize);

  Image* cta =
      UiBuilder::CreateImage("CallToAction", c, look.accent, Sprite::RoundedRectangle(0.4f));
  cta->raycastTarget = false;
  const float ctaW = cardW * 0.42f;
  const float ctaH = cardH * 0.09f;
  At(UiBuilder::RectOf(cta->gameObject), (cardW - ctaW) * 0.5f, cardH * 0.06f, ctaW, ctaH);
  Text* ctaText = Label("Text", cta->transform, "Play now in Wheelhaven", ctaH * 0.48f,
                        TextAnchor::MiddleCenter, 0, 0, ctaW, ctaH, true);
  ctaText->color = {0.08f, 0.08f, 0.1f, 1.0f};
  // The bold twin has its own colour; left white, it would show as a pale edge beside the dark
  // letters.
  if (Transform* twin = ctaText->transform->Find("Bold")) {
    twin->gameObject->GetComponent<Text>()->color = ctaText->color;
  }

  // The floor of 28 units keeps the corner buttons large enough to press once the card is lower
  // than about 373 units.
  const float corner = std::max(28.0f, cardH * 0.075f);
  Badge(c, look.test, pad * 0.6f, cardH - pad * 0.6f - corner * 0.7f, corner * 0.7f);
  // Badge, status and close button share one top edge. The status box ends a fifth of `corner` to
  // the left of the close button, so right-aligned text does not run under it.
  status_ = Label("Status", c, "", corner * 0.5f, TextAnchor::MiddleRight, cardW * 0.3f,
                  cardH - pad * 0.6f - corner, cardW * 0.7f - pad * 0.6f - corner * 1.2f, corner);
  close_ = CornerButton("Close", c, "X", cardW - pad * 0.6f - corner, cardH - pad * 0.6f - corner,
                        corner, corner);
  skip_ = CornerButton("Skip", c, "Skip", cardW - pad * 0.6f - corner * 2.4f, pad * 0.6f,
                       corner * 2.4f, corner);
  // Both buttons start hidden, until the caller asks for them through the setters below.
  close_->gameObject->SetActive(false);
  skip_->gameObject->SetActive(false);
}

void AdCardView::SetStatus(const std::string& text) {
  status_->text = text;
}
void AdCardView::SetCloseShown(bool shown) {
  // The check lets a caller pass the wanted state every frame while SetActive runs only on a
  // change.
  if (close_->gameObject->ActiveSelf() != shown) close_->gameObject->SetActive(shown);
}
void AdCardView::SetSkipShown(bool shown) {
  if (skip_->gameObject->ActiveSelf() != shown) skip_->gameObject->SetActive(shown);
}

GameObject* AdBannerStrip::Build(Transform* parent, const AdLook& look, const Vector2& position,
                                 const Vector2& size) {
  Image* strip = UiBuilder::CreateImage("AdBanner", parent, look.card);
  At(UiBuilder::RectOf(strip->gameObject), position.x, position.y, size.x, size.y);
  Transform* s = strip->transform;
  // A 300 by 250 banner is tall (250 > 150) and stacks its parts; a 320 by 50 one is not (50 <
  // 160) and sets them side by side.
  const bool tall = size.y > size.x * 0.5f;  // the medium rectangle
  const float pad = std::min(size.x, size.y) * 0.08f;
  if (tall) {
    const Vector2 pictureSize{size.x - 2 * pad, size.y * 0.5f};
    RectTransform* picture = UiBuilder::CreateRect("Picture", s);
    At(picture, pad, pad, pictureSize.x, pictureSize.y);
    AdPictureBuilder::Build(picture->transform, look.picture, look.accent, pictureSize);
    Label("Title", s, look.title, size.y * 0.11f, TextAnchor::MiddleCenter, pad, size.y * 0.7f,
          size.x - 2 * pad, size.y * 0.16f, true);
    Label("Tagline", s, look.tagline, size.y * 0.055f, TextAnchor::MiddleCenter, pad,
          size.y * 0.56f, size.x - 2 * pad, size.y * 0.12f);
  } else {
    // At 320 by 50 the padding is 4, so the picture is 100 by 42 and the text starts at 108,
    // leaving 208 for the title.
    const Vector2 pictureSize{size.y * 2.0f, size.y - 2 * pad};
    RectTransform* picture = UiBuilder::CreateRect("Picture", s);
    At(picture, pad, pad, pictureSize.x, pictureSize.y);
    AdPictureBuilder::Build(picture->transform, look.picture, look.accent, pictureSize);
    const float textX = pictureSize.x + 2 * pad;
    // A 728 by 90 strip is just wide enough for a tagline (728 > 720). A 320 by 50 one is not, so
    // its title takes the full height.
    const bool roomy = size.x > size.y * 8.0f;
    Label("Title", s, look.title, size.y * (roomy ? 0.36f : 0.42f), TextAnchor::MiddleLeft, textX,
          roomy ? size.y * 0.45f : 0.0f, size.x - textX - pad, roomy ? size.y * 0.5f : size.y,
          true);
    if (roomy) {
      Label("Tagline", s, look.tagline, size.y * 0.24f, TextAnchor::MiddleLeft, textX,
            size.y * 0.08f, size.x - textX - pad, size.y * 0.38f);
    }
  }
  // Three tenths of the height, held between 12 and 28: a height of 50 gives 15, 30 gives 12 and
  // 250 gives 28.
  const float badge = std::max(12.0f, std::min(size.y * 0.3f, 28.0f));
  // The badge is made last so that it draws over the title, whose box runs on beneath it.
  Badge(s, look.test, size.x - badge * (look.test ? 3.2f : 1.6f) - pad * 0.5f,
        size.y - badge - pad * 0.5f, badge);
  return strip->gameObject;
}

}  // namespace wh
