// Puts what the ad network has on screen into the interface: the full-screen card with its
// countdown and buttons, and one strip per visible banner, on a canvas above every other that
// survives scene loads. Laid out in screen pixels.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/ui/AdCardView.h"

namespace wh {
class GameObject;
}

namespace wh::ads {

class AdNetwork;
class BannerView;
class FullScreenAd;

class AdOverlay {
 public:
  explicit AdOverlay(AdNetwork& network) : network_(network) {}

  // Once a frame, after the late updates.
  void Sync();
  // The card now built (tests read its buttons and status).
  const AdCardView* Card() const { return card_ ? &*card_ : nullptr; }
  int StripCount() const { return static_cast<int>(strips_.size()); }

  // Sorting order of the overlay canvas: above every screen of the game.
  static constexpr int kSortingOrder = 30000;

 private:
  struct Strip {
    const BannerView* view = nullptr;
    int creative = 0;
    bool test = false;
    Vector2 position;
    Vector2 size;
    bool operator==(const Strip& o) const {
      return view == o.view && creative == o.creative && test == o.test && position == o.position &&
             size == o.size;
    }
  };
  GameObject* OverlayCanvas();
  void SyncCard();
  void SyncBanners();
  static void Remove(GameObject* object);

  AdNetwork& network_;
  Ref<GameObject> canvas_;
  Vector2 screen_;
  std::optional<AdCardView> card_;
  const FullScreenAd* cardFor_ = nullptr;
  Ref<GameObject> cardRoot_;
  std::vector<Strip> strips_;
  std::vector<Strip> wanted_;  // scratch, kept so a frame like the last allocates nothing
  int shownSeconds_ = -1;      // the countdown's last text, in whole seconds
  std::vector<Ref<GameObject>> stripRoots_;
};

}  // namespace wh::ads
