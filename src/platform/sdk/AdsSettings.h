// The settings of the local ad network and the game's ad units, read from content/ads.json:
// per format the fill rate, load latency, show failure rate and card timings; the unit
// identifier settings of every format and banner slot; the test switch and the test units.
// A faulty field is logged by name and keeps its default.
#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdTypes.h"

namespace wh {
class ResourceLoader;
}

namespace wh::ads {

struct FormatSettings {
  float fillRate = 1.0f;     // chance that a request is served, 0..1
  float latency = 1.0f;      // real seconds from the request to loaded or failed
  float failureRate = 0.0f;  // full-screen: chance a show fails; banner: chance a load errs
  float closeAfter = 5.0f;   // real seconds before the close button shows (rewarded: countdown)
  float expiry = 3600.0f;    // real seconds a loaded full-screen ad stays showable
};

// The game's unit identifier settings; the advertising manager copies them into its fields.
struct AdUnits {
  std::vector<std::string> banner;  // standard banners, one per rotation entry
  std::vector<std::string> adaptiveBanner;
  std::vector<std::string> rectangleBanner;
  std::vector<std::string> interstitial;  // one per interstitial slot
  std::string rewarded;
  std::string rewardedInterstitial;
  std::string appOpen;
};

struct AdsSettings {
  // How the network behaves this run (the --ads switch).
  enum class Mode { Normal, Off, Instant };

  std::array<FormatSettings, kAdFormatCount> formats;  // by AdFormat
  AdUnits units;
  bool showTestAds = false;
  // The network's test unit of each format (always filled, cards marked "Test Ad").
  std::array<std::string, kAdFormatCount> testUnits;
  Reward reward{"Reward", 1.0};
  float initializationLatency = 0.2f;  // real seconds
  bool initializationFails = false;

  AdsSettings();
  FormatSettings& Of(AdFormat format) { return formats[static_cast<int>(format)]; }
  const FormatSettings& Of(AdFormat format) const { return formats[static_cast<int>(format)]; }
  const std::string& TestUnit(AdFormat format) const { return testUnits[static_cast<int>(format)]; }

  // Reads content/ads.json (a missing file: the defaults, with a warning).
  static AdsSettings Load(const ResourceLoader& resources);
  // Reads a parsed document; `file` names it in messages.
  static AdsSettings FromJson(const nlohmann::json& document, const std::string& file);
  // Applies a run mode over the settings: Off serves nothing, Instant serves every request at
  // once and closes every card after one frame.
  void Apply(Mode mode);
  // "off", "instant" or "normal"; none for anything else.
  static std::optional<Mode> ParseMode(std::string_view text);
};

}  // namespace wh::ads
