// The plain records the ads SDK hands across its calls: requests, errors, rewards, banner sizes
// and positions, the formats and the initialisation status.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace wh::ads {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr int kAdFormatCount = 5;
// "banner", "interstitial", "rewarded", "rewardedInterstitial", "appOpen": the names used in
// content/ads.json and the ads log.
std::string_view AdFormatName(AdFormat format);

// A request carries no targeting; one is made fresh for every load.
struct AdRequest {};

// Why a load or show failed. Codes follow the usual ad network meanings.
struct AdError {
  enum Code {
    kInternalError = 0,
    kInvalidRequest = 1,
    kNetworkError = 2,
    kNoFill = 3,
    kAlreadyShown = 4,
    kNotReady = 5,
    kExpired = 6,
    kAnotherAdShowing = 7
  };
  int code = kInternalError;
  std::string message;
};

// What a rewarded format pays when watched to the end.
struct Reward {
  std::string type;
  double amount = 0.0;
};

// Banner sizes in density-independent units.
struct AdSize {
  int width = 320;
  int height = 50;
  bool adaptive = false;

  static constexpr int kFullWidth = -1;
  static AdSize Banner() { return {320, 50, false}; }
  static AdSize MediumRectangle() { return {300, 250, false}; }
  // The anchored adaptive size for `width` units (kFullWidth: the whole screen width) in the
  // current orientation; its height follows the width and the screen (AdNetwork resolves it).
  static AdSize AnchoredAdaptive(int width) { return {width, 0, true}; }
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
std::string_view AdPositionName(AdPosition position);

// An absent status (std::nullopt in the completion) means the start failed.
struct InitializationStatus {
  enum class AdapterState { NotReady, Ready };
  std::map<std::string, AdapterState> adapters;  // adapter name -> state
};

}  // namespace wh::ads
