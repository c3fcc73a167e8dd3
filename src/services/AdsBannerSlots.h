// The advertising manager's four banner slots: each slot's view is created once, loaded again
// when a screen asks for it before it has loaded, and remembers whether it is loaded and
// whether a screen wants it on screen; the visible ones are hidden and restored around an
// app-open ad.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AdTypes.h"

namespace wh::ads {
class BannerView;
}

namespace wh {

class AdsManager;

class AdsBannerSlots {
 public:
  enum class BannerType : int32_t { Standard = 0, Adaptive = 1, Rectangle = 2 };
  enum SlotIndex { kTop = 0, kTopLeft = 1, kBottomLeft = 2, kFullAdaptiveTop = 3, kSlotCount = 4 };

  struct Slot {
    const char* name;
    ads::AdSize size;
    ads::AdPosition position;
    BannerType type;
    std::shared_ptr<ads::BannerView> view;
    bool isLoaded = false;
    bool isShowing = false;
  };

  explicit AdsBannerSlots(AdsManager& manager);

  void Show(SlotIndex index);
  void Hide(SlotIndex index);
  // Both top slots (standard and full-width); the flags are cleared even without the SDK.
  void HideTop();
  // Around an app-open ad: the slots a screen wants shown are hidden, then shown again.
  void HideShowingForAppOpen();
  void RestoreShowingAfterAppOpen();

  const Slot& At(SlotIndex index) const { return slots_[index]; }
  // The unit rotation counters of the three banner types.
  int32_t _bannerCount = 0;
  int32_t _adaptiveBannerCount = 0;
  int32_t _rectangleBannerCount = 0;

 private:
  std::shared_ptr<ads::BannerView> ShowBanner(Slot& slot);
  std::string ChooseUnit(BannerType type);
  void SetBannerState(const ads::BannerView* view, bool state);

  AdsManager& manager_;
  Slot slots_[kSlotCount];
};

}  // namespace wh
