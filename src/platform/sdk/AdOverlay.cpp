/*
 * Mirrors the network's state into interface objects by comparison: each Sync reads the showing
 * card and visible banners, and rebuilds only what differs from the last build. A changed screen
 * size discards everything first, so both halves then build afresh. Nothing flows back except
 * button clicks, which call CloseShowing and take effect on screen at a later Sync.
 */
#include "platform/sdk/AdOverlay.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/HouseAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace wh::ads {
namespace {

Vector2 ScreenSize() {
  const InputState& input = Engine::Current().GetInput();
  // Falls back to 1280x720 while the input reports no size, so layout never works with a zero
  // dimension.
  const float w = input.ScreenWidth() > 0 ? static_cast<float>(input.ScreenWidth()) : 1280.0f;
  const float h = input.ScreenHeight() > 0 ? static_cast<float>(input.ScreenHeight()) : 720.0f;
  return {w, h};
}

// Bottom-left corner of a banner of `size` pixels at `position` on the screen.
Vector2 Corner(AdPosition position, const Vector2& size, const Vector2& screen) {
  // Rounded so that a centred strip starts on a whole pixel. Y runs upwards: a 320x50 banner at
  // the top of a 1280x720 screen gets the corner (480, 670).
  const float centreX = std::round((screen.x - size.x) * 0.5f);
  const float centreY = std::round((screen.y - size.y) * 0.5f);
  switch (position) {
    case AdPosition::Top:
      return {centreX, screen.y - size.y};
    case AdPosition::Bottom:
      return {centreX, 0.0f};
    case AdPosition::TopLeft:
      return {0.0f, screen.y - size.y};
    case AdPosition::TopRight:
      return {screen.x - size.x, screen.y - size.y};
    case AdPosition::BottomLeft:
      return {0.0f, 0.0f};
    case AdPosition::BottomRight:
      return {screen.x - size.x, 0.0f};
    case AdPosition::Center:
      return {centreX, centreY};
  }
  return {};
}

// Works on a copy, so marking a test ad leaves the shared house ad as it was.
AdLook LookOf(int creative, bool test) {
  AdLook look = HouseAds::At(creative);
  look.test = test;
  return look;
}

}  // namespace

void AdOverlay::Remove(GameObject* object) {
  if (!object) return;
  // Hidden at once: destruction waits for the end of the frame, after drawing.
  object->SetActive(false);
  Engine::Current().Destroy(object);
}

// Built when the first card or strip needs it, then reused.
GameObject* AdOverlay::OverlayCanvas() {
  if (canvas_) return canvas_;
  GameObject* object = GameObject::Create("AdsOverlay");
  object->AddComponent<RectTransform>();
  auto* scaler = object->AddComponent<CanvasScaler>();
  // One canvas unit equals one screen pixel, which is what Corner and BannerPixels calculate in.
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 1.0f;
  object->AddComponent<wh::Canvas>()->sortingOrder = kSortingOrder;
  Engine::Current().DontDestroyOnLoad(object);
  // Two layers, so that a card always covers the strips whatever was built last.
  for (const char* name : {"Banners", "Cards"}) {
    GameObject* layer = GameObject::Create(name, object->transform);
    layer->AddComponent<RectTransform>()->Stretch();
  }
  canvas_ = object;
  return object;
}

void AdOverlay::Sync() {
  const Vector2 screen = ScreenSize();
  if (!(screen == screen_)) {
    // A new screen size lays everything out again.
    screen_ = screen;
    // Forgetting cardFor_ along with the card makes SyncCard see a card still showing as new and
    // build it for the new size.
    Remove(cardRoot_);
    card_.reset();
    cardFor_ = nullptr;
    for (auto& root : stripRoots_) Remove(root);
    stripRoots_.clear();
    strips_.clear();
  }
  SyncCard();
  SyncBanners();
}

void AdOverlay::SyncCard() {
  const AdNetwork::ShowingCard* showing = network_.Showing();
  const FullScreenAd* ad = showing ? showing->ad.get() : nullptr;
  // Also rebuilds when the ad is unchanged but its root object has gone.
  if (ad != cardFor_ || (card_ && !cardRoot_)) {
    Remove(cardRoot_);
    card_.reset();
    cardFor_ = ad;
    // No countdown gives -1, so a new card always gets its status text on the first pass.
    shownSeconds_ = -1;
    if (ad) {
      card_.emplace(OverlayCanvas()->transform->Find("Cards"),
                    LookOf(ad->ServedAs().creative, ad->ServedAs().test), screen_);
      cardRoot_ = card_->Root();
      AdNetwork* network = &network_;
      // Listeners capture the network rather than the overlay, and the network decides whether a
      // press counts.
      card_->CloseButton()->onClick.AddListener([network] { network->CloseShowing(false); });
      card_->SkipButton()->onClick.AddListener([network] { network->CloseShowing(true); });
    }
  }
  // A card exists only while an ad is showing, so showing is not null below this point.
  if (!card_) return;
  const bool closable = network_.CloseButtonShown();
  card_->SetCloseShown(closable);
  // Skipping is offered only while a reward is still being waited for; once the card is closable,
  // the close button takes over.
  card_->SetSkipShown(showing->rewarded && !closable);
  const double left = showing->closableAt - network_.Now();
  // Rounded up, so 4.2 s left reads 5 and 0.3 s reads 1. Zero is kept for the closable state, and
  // the text is set only when this number changes.
  const int seconds = closable ? 0 : static_cast<int>(std::ceil(left));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (closable) {
    card_->SetStatus(showing->rewarded ? "Reward earned" : "");
  } else {
    card_->SetStatus(showing->rewarded ? fmt::format("Reward in {} s", seconds)
                                       : fmt::format("Close in {} s", seconds));
  }
}

// Lists the strips wanted now and compares them with those built. Any difference, even in one
// banner, rebuilds them all.
void AdOverlay::SyncBanners() {
  wanted_.clear();
  network_.ForEachVisibleBanner([this](const BannerView& view) {
    const AdNetwork::PixelSize pixels = AdNetwork::BannerPixels(view.Size(), screen_.x, screen_.y);
    const Vector2 size{std::round(pixels.width), std::round(pixels.height)};
    // The view's address serves only to tell strips apart; it is not followed after this visit.
    wanted_.push_back(
        {&view, view.Creative(), view.IsTest(), Corner(view.Position(), size, screen_), size});
  });
  bool alive = true;
  // Equal lists are not enough: if a strip's object was destroyed elsewhere, it has to be built
  // again.
  for (const auto& root : stripRoots_) alive = alive && root;
  if (wanted_ == strips_ && alive) return;
  for (auto& root : stripRoots_) Remove(root);
  stripRoots_.clear();
  strips_ = wanted_;
  for (const Strip& strip : strips_) {
    stripRoots_.push_back(AdBannerStrip::Build(OverlayCanvas()->transform->Find("Banners"),
                                               LookOf(strip.creative, strip.test), strip.position,
                                               strip.size));
  }
}

}  // namespace wh::ads
