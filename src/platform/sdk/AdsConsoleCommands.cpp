/*
 * Lets the console load, show and close ads, put up banners and report the network's state. The
 * load, show and banner commands share one holder that keeps ads between commands: a load only
 * starts a request, its callback stores the ad, and a later show looks it up by format. A script
 * therefore has to let the load finish before it shows. Closing, counting and state go straight to
 * AdNetwork. A command's result covers only what it started; later outcomes go to the log.
 */
#include "platform/sdk/AdsConsoleCommands.h"

#include <fmt/format.h>

#include <map>
#include <memory>

#include "platform/core/Console.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AppOpenAd.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/RewardedAd.h"
#include "platform/sdk/RewardedInterstitialAd.h"

namespace wh::ads {
namespace {

// What the commands have loaded, kept while the console lives.
struct Held {
  // One ad per format: a second successful load of the same format replaces the first, while a
  // failed load leaves the earlier ad in place.
  std::map<AdFormat, std::shared_ptr<FullScreenAd>> ads;
  // Only ever appended to, so each banner put up from the console keeps a reference here.
  std::vector<std::shared_ptr<BannerView>> banners;
};

// Matches the exact, case-sensitive names from AdFormatName. Banner is left out because it is no
// full-screen ad, so "banner" gives nullopt and the caller prints its usage.
std::optional<AdFormat> FormatNamed(const std::string& name) {
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                     AdFormat::AppOpen}) {
    if (name == AdFormatName(f)) return f;
  }
  return std::nullopt;
}

// Picks the configured unit when the command names none. Formats with a list use its first entry,
// and an empty list gives an empty string rather than an out-of-range read.
std::string DefaultUnit(AdFormat format) {
  const AdUnits& units = AdNetwork::Get().Settings().units;
  switch (format) {
    case AdFormat::Interstitial:
      return units.interstitial.empty() ? "" : units.interstitial[0];
    case AdFormat::Rewarded:
      return units.rewarded;
    case AdFormat::RewardedInterstitial:
      return units.rewardedInterstitial;
    case AdFormat::AppOpen:
      return units.appOpen;
    case AdFormat::Banner:
      return units.banner.empty() ? "" : units.banner[0];
  }
  return {};
}

// Completion shared by the full-screen loads. It relies on an error being present whenever the ad
// is null, since the message is read without a check.
void Keep(const std::shared_ptr<Held>& held, AdFormat format, std::shared_ptr<FullScreenAd> ad,
          const std::optional<AdError>& error) {
  if (!ad) {
    Log::Info("ads console: {} failed to load: {}", AdFormatName(format), error->message);
    return;
  }
  // The handlers capture only the format. Capturing the shared pointer would make the ad own
  // itself through its own callbacks, and it would never be freed.
  ad->onAdFullScreenContentOpened = [format] {
    Log::Info("ads console: {} opened", AdFormatName(format));
  };
  ad->onAdFullScreenContentClosed = [format] {
    Log::Info("ads console: {} closed", AdFormatName(format));
  };
  ad->onAdFullScreenContentFailed = [format](const AdError& e) {
    Log::Info("ads console: {} failed to show: {}", AdFormatName(format), e.message);
  };
  // Stored after the handlers are set, so an ad that ads.show can find already reports its events.
  held->ads[format] = std::move(ad);
  Log::Info("ads console: {} loaded", AdFormatName(format));
}

ConsoleResult Load(const std::shared_ptr<Held>& held, const std::vector<std::string>& a) {
  std::optional<AdFormat> format = a.empty() ? std::nullopt : FormatNamed(a[0]);
  if (!format) {
    return {false, "usage: ads.load interstitial|rewarded|rewardedInterstitial|appOpen [UNIT]"};
  }
  const std::string unit = a.size() > 1 ? a[1] : DefaultUnit(*format);
  // Generic because each Load call passes back its own ad type, which converts to the FullScreenAd
  // pointer that Keep takes. The copied holder stays alive until the callback is gone, even if the
  // console goes first.
  auto keep = [held, f = *format](auto ad, std::optional<AdError> error) {
    Keep(held, f, ad, error);
  };
  switch (*format) {
    case AdFormat::Interstitial:
      InterstitialAd::Load(unit, {}, keep);
      break;
    case AdFormat::Rewarded:
      RewardedAd::Load(unit, {}, keep);
      break;
    case AdFormat::RewardedInterstitial:
      RewardedInterstitialAd::Load(unit, {}, keep);
      break;
    case AdFormat::AppOpen:
      AppOpenAd::Load(unit, {}, keep);
      break;
    // Not reached, as FormatNamed never returns Banner; the case keeps the switch complete.
    case AdFormat::Banner:
      break;
  }
  // Success here means only that the request was made. Keep logs whether an ad arrived.
  return {true, fmt::format("requested {} from {:?}", a[0], unit)};
}

// Shows the held ad of the named format. The ad stays in the holder afterwards, so another
// ads.show calls Show on the same object until a new load replaces it.
ConsoleResult Show(const std::shared_ptr<Held>& held, const std::vector<std::string>& a) {
  std::optional<AdFormat> format = a.empty() ? std::nullopt : FormatNamed(a[0]);
  if (!format) return {false, "usage: ads.show interstitial|rewarded|rewardedInterstitial|appOpen"};
  auto it = held->ads.find(*format);
  if (it == held->ads.end()) return {false, fmt::format("no {} loaded", a[0])};
  auto onReward = [](const Reward& r) { Log::Info("ads console: reward {} {}", r.type, r.amount); };
  FullScreenAd* ad = it->second.get();
  // The casts recover the concrete type because Show is called differently: the two rewarded types
  // take a reward callback, the others take nothing.
  if (auto* r = dynamic_cast<RewardedAd*>(ad)) r->Show(onReward);
  if (auto* ri = dynamic_cast<RewardedInterstitialAd*>(ad)) ri->Show(onReward);
  if (auto* i = dynamic_cast<InterstitialAd*>(ad)) i->Show();
  if (auto* o = dynamic_cast<AppOpenAd*>(ad)) o->Show();
  return {true, fmt::format("showing {}", a[0])};
}

// Builds a banner from a size kind, a position and an optional unit. For example "rectangle
// topLeft" gives a 300 by 250 view in the top left corner, using the first rectangle unit from the
// settings.
ConsoleResult Banner(const std::shared_ptr<Held>& held, const std::vector<std::string>& a) {
  static const std::map<std::string, AdPosition> kPositions = {
      {"top", AdPosition::Top},
      {"bottom", AdPosition::Bottom},
      {"topLeft", AdPosition::TopLeft},
      {"topRight", AdPosition::TopRight},
      {"bottomLeft", AdPosition::BottomLeft},
      {"bottomRight", AdPosition::BottomRight},
      {"center", AdPosition::Center}};
  const char* usage = "usage: ads.banner standard|rectangle|adaptive POSITION [UNIT]";
  // Checked before anything is created; it also guarantees that the lookup with at() below finds
  // its key.
  if (a.size() < 2 || !kPositions.count(a[1])) return {false, usage};
  AdSize size;
  std::string unit;
  const AdUnits& units = AdNetwork::Get().Settings().units;
  if (a[0] == "standard") {
    size = AdSize::Banner();
    unit = units.banner.empty() ? "" : units.banner[0];
  } else if (a[0] == "rectangle") {
    size = AdSize::MediumRectangle();
    unit = units.rectangleBanner.empty() ? "" : units.rectangleBanner[0];
  } else if (a[0] == "adaptive") {
    size = AdSize::AnchoredAdaptive(AdSize::kFullWidth);
    unit = units.adaptiveBanner.empty() ? "" : units.adaptiveBanner[0];
  } else {
    return {false, usage};
  }
  // An explicit third argument wins over the configured unit, also when the configured list is
  // empty.
  if (a.size() > 2) unit = a[2];
  auto view = BannerView::Create(unit, size, kPositions.at(a[1]));
  view->LoadAd({});
  // The local pointer ends with this call; the holder's copy keeps the view alive.
  held->banners.push_back(view);
  return {true, fmt::format("banner {} at {} from {:?}", a[0], a[1], unit)};
}

ConsoleResult State() {
  AdNetwork& network = AdNetwork::Get();
  std::string out = fmt::format("initialized {}", network.IsInitialized());
  // Showing() gives null when no card is up, and the card part is then left out: "initialized
  // true; banners visible 0".
  if (const AdNetwork::ShowingCard* card = network.Showing()) {
    out += fmt::format("; showing {} close {} countdown {:.1f}", AdFormatName(card->ad->Format()),
                       network.CloseButtonShown(), network.CountdownLeft());
  }
  out += fmt::format("; banners visible {}", network.VisibleBanners().size());
  return {true, out};
}

}  // namespace

void RegisterAdsConsoleCommands(Console& console) {
  // The load, show and banner commands each copy this pointer, so they work on the same ads and
  // the holder lives as long as any of them.
  auto held = std::make_shared<Held>();
  console.Register("ads.init", "ads.init  - start the ads SDK (events on the main thread)",
                   [](const std::vector<std::string>&) -> ConsoleResult {
                     // Set before the start, so the choice already holds when initialization
                     // begins.
                     MobileAds::SetRaiseAdEventsOnMainThread(true);
                     MobileAds::Initialize([](std::optional<InitializationStatus> status) {
                       Log::Info("ads console: SDK {}", status ? "ready" : "failed to start");
                     });
                     return {true, "starting the ads SDK"};
                   });
  console.Register("ads.load", "ads.load FORMAT [UNIT]  - request a full-screen ad",
                   [held](const auto& a) { return Load(held, a); });
  console.Register("ads.show", "ads.show FORMAT  - show the ad that ads.load got",
                   [held](const auto& a) { return Show(held, a); });
  console.Register("ads.banner", "ads.banner standard|rectangle|adaptive POSITION [UNIT]",
                   [held](const auto& a) { return Banner(held, a); });
  console.Register("ads.close", "ads.close [early]  - press the card's close (or skip) button",
                   [](const std::vector<std::string>& a) -> ConsoleResult {
                     const bool early = !a.empty() && a[0] == "early";
                     if (AdNetwork::Get().CloseShowing(early)) return {true, "closed"};
                     return {false, "no card to close, or its close button is not shown yet"};
                   });
  console.Register("ads.expect-banners", "ads.expect-banners N  - fail unless N banners show",
                   [](const std::vector<std::string>& a) -> ConsoleResult {
                     const size_t visible = AdNetwork::Get().VisibleBanners().size();
                     // Compares text, not numbers: with 2 banners visible "2" passes, but "02" or
                     // a second argument fails.
                     if (a.size() == 1 && a[0] == std::to_string(visible)) {
                       return {true, fmt::format("{} banners visible", visible)};
                     }
                     return {false, fmt::format("{} banners visible, expected {}", visible,
                                                a.empty() ? "a count" : a[0])};
                   });
  console.Register("ads.state", "ads.state  - the SDK, the card on screen, the banners",
                   [](const std::vector<std::string>&) { return State(); });
}

}  // namespace wh::ads
