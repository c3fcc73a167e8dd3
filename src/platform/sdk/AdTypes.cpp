/*
 * Maps ad formats and banner positions to fixed text names. The views point at string literals, so
 * callers may keep them. A value outside the enum falls past the switch and gives "unknown".
 * Console parsing and settings keys compare against the format names, so spelling matters.
 */
#include "platform/sdk/AdTypes.h"

namespace wh::ads {

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewardedInterstitial";
    case AdFormat::AppOpen:
      return "appOpen";
  }
  return "unknown";
}

std::string_view AdPositionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return "top";
    case AdPosition::Bottom:
      return "bottom";
    case AdPosition::TopLeft:
      return "topLeft";
    case AdPosition::TopRight:
      return "topRight";
    case AdPosition::BottomLeft:
      return "bottomLeft";
    case AdPosition::BottomRight:
      return "bottomRight";
    case AdPosition::Center:
      return "center";
  }
  return "unknown";
}

}  // namespace wh::ads
