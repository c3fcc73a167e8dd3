/*
 * Banner views keep their own flags here and leave the loading, display and removal to the
 * engine's AdNetwork. Create registers a view and Destroy or the destructor unregisters it; once
 * destroyed, a view ignores further calls.
 */
#include "platform/sdk/BannerView.h"

#include "platform/sdk/AdNetwork.h"

namespace wh::ads {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<BannerView> view(new BannerView(std::move(adUnitId), size, position));
  AdNetwork::Get().RegisterBanner(view);
  return view;
}

BannerView::~BannerView() {
  // After Destroy this unregisters the view a second time, so UnregisterBanner has to accept a
  // view it no longer holds.
  if (AdNetwork* network = AdNetwork::Find()) network->UnregisterBanner(*this);
}

void BannerView::LoadAd(const AdRequest&) {
  if (destroyed_) return;
  AdNetwork::Get().LoadBanner(*this);
}

void BannerView::Show() {
  if (destroyed_ || !hidden_) return;
  hidden_ = false;
  if (AdNetwork* network = AdNetwork::Find()) network->BannerShown(*this, true);
}

void BannerView::Hide() {
  if (destroyed_ || hidden_) return;
  hidden_ = true;
  if (AdNetwork* network = AdNetwork::Find()) network->BannerShown(*this, false);
}

void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  onBannerAdLoaded = nullptr;
  onBannerAdLoadFailed = nullptr;
  if (AdNetwork* network = AdNetwork::Find()) network->UnregisterBanner(*this);
}

}  // namespace wh::ads
