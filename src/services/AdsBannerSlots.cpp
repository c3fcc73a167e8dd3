/*
 * Shows, loads and hides banner ads in a fixed set of slots on behalf of the advertising manager,
 * which supplies the SDK state and the unit ids. A request to show reveals a loaded view at once;
 * otherwise it creates the view if needed and starts a load, whose listeners write the outcome
 * back into the slot. The showing flag links the remaining steps: hiding for an app-open ad leaves
 * it set, so the restore afterwards knows which views to bring back.
 */
#include "services/AdsBannerSlots.h"

#include "platform/core/Log.h"
#include "platform/sdk/BannerView.h"
#include "services/AdsManager.h"

namespace wh {

// The entries must stay in SlotIndex order, as the enum indexes the array. The manager is still
// being constructed when it passes itself in, so only the reference is stored here.
AdsBannerSlots::AdsBannerSlots(AdsManager& manager)
    : manager_(manager),
      slots_{
          {"top", ads::AdSize::Banner(), ads::AdPosition::Top, BannerType::Standard, nullptr},
          {"top-left", ads::AdSize::Banner(), ads::AdPosition::TopLeft, BannerType::Standard,
           nullptr},
          {"bottom-left", ads::AdSize::MediumRectangle(), ads::AdPosition::BottomLeft,
           BannerType::Rectangle, nullptr},
          {"full-width top", ads::AdSize::AnchoredAdaptive(ads::AdSize::kFullWidth),
           ads::AdPosition::Top, BannerType::Adaptive, nullptr},
      } {}

void AdsBannerSlots::Show(SlotIndex index) {
  if (!manager_.IsSdkReady()) return;
  Slot& slot = slots_[index];
  if (slot.isLoaded && slot.view) {
    slot.isShowing = true;
    slot.view->Show();
    return;
  }
  ShowBanner(slot);
}

std::shared_ptr<ads::BannerView> AdsBannerSlots::ShowBanner(Slot& slot) {
  if (!manager_.IsSdkReady() || !manager_.DeviceQualifies()) return nullptr;
  if (!slot.view) {
    std::string unit = ChooseUnit(slot.type);
    if (unit.empty()) return nullptr;
    slot.view = ads::BannerView::Create(unit, slot.size, slot.position);
  }
  // Listeners go on before the load, so a load that completes at once is still heard.
  const ads::BannerView* view = slot.view.get();
  // The raw pointer is only compared, to find the slot again. Capturing the shared pointer in the
  // view's own listener would make the view keep itself alive.
  slot.view->onBannerAdLoaded = [this, view] { SetBannerState(view, true); };
  slot.view->onBannerAdLoadFailed = [this, view](const ads::AdError& error) {
    Log::Info("Ads: banner failed to load: {}", error.message);
    SetBannerState(view, false);
  };
  slot.view->LoadAd(ads::AdRequest{});
  return slot.view;
}

std::string AdsBannerSlots::ChooseUnit(BannerType type) {
  if (manager_._showTestAds) return manager_.TestUnit(ads::AdFormat::Banner);
  const std::vector<std::string>* units = &manager_._bannerID;
  int32_t* counter = &_bannerCount;
  if (type == BannerType::Adaptive) {
    units = &manager_._adaptiveBannerID;
    counter = &_adaptiveBannerCount;
  } else if (type == BannerType::Rectangle) {
    units = &manager_._rectangleBannerID;
    counter = &_rectangleBannerCount;
  }
  // Also keeps the modulo below from dividing by zero.
  if (units->empty()) return {};
  // The counter moves before it is read, so with several entries the first view takes entry 1.
  *counter = (*counter + 1) % static_cast<int32_t>(units->size());
  // With three entries and the counter at 0, successive views take entries 1, 2, 0. A blank entry
  // falls back to the first one, and if that is blank too, ShowBanner creates no view.
  if (!(*units)[*counter].empty()) return (*units)[*counter];
  return (*units)[0];
}

void AdsBannerSlots::SetBannerState(const ads::BannerView* view, bool state) {
  for (Slot& slot : slots_) {
    if (slot.view.get() != view) continue;
    slot.isLoaded = state;
    slot.isShowing = state;
    return;
  }
}

// The flag is cleared even when the SDK has not started, so a later restore does not bring the
// banner back.
void AdsBannerSlots::Hide(SlotIndex index) {
  Slot& slot = slots_[index];
  slot.isShowing = false;
  if (manager_.IsSdkStarted() && slot.view) slot.view->Hide();
}

void AdsBannerSlots::HideTop() {
  slots_[kTop].isShowing = false;
  slots_[kFullAdaptiveTop].isShowing = false;
  if (!manager_.IsSdkStarted()) return;
  for (SlotIndex index : {kTop, kFullAdaptiveTop}) {
    if (slots_[index].view) slots_[index].view->Hide();
  }
}

void AdsBannerSlots::HideShowingForAppOpen() {
  if (!manager_.IsSdkReady()) return;
  for (Slot& slot : slots_) {
    // isShowing stays set on purpose: it is the only record of what to show again.
    if (slot.isShowing && slot.view) slot.view->Hide();
  }
}

void AdsBannerSlots::RestoreShowingAfterAppOpen() {
  if (!manager_.IsSdkReady()) return;
  for (Slot& slot : slots_) {
    if (slot.isShowing && slot.view) slot.view->Show();
  }
}

}  // namespace wh
