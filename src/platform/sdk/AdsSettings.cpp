/*
 * Builds the ad settings in layers: the constructor fills in complete defaults, FromJson
 * overwrites the fields a document supplies, and Apply can then force a run mode on top. Each JSON
 * section is handed to its own reader, which checks its fields and warns about keys it doesn't
 * know. Because reading starts from the defaults, a missing document, section or field still
 * leaves usable values. Apply has to come after reading, since it changes the values in place.
 */
#include "platform/sdk/AdsSettings.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/ResourceLoader.h"
#include "platform/core/SettingsReader.h"

namespace wh::ads {
namespace {

using nlohmann::json;

// Drives the test units and the network section. A format missing here would get no default test
// unit, and its JSON keys would be reported as unknown.
constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                                 AdFormat::RewardedInterstitial, AdFormat::AppOpen};

// Reads one format's record over its defaults, with the allowed range beside each field. Expiry
// starts at 1 second rather than 0 and ends at 86400, one day. A new field needs both a read here
// and an entry in the known keys, or it draws a warning.
void ReadFormat(SettingsReader reader, FormatSettings& format) {
  reader.Number("fillRate", format.fillRate, {0.0, 1.0});
  reader.Number("latency", format.latency, {0.0, 60.0});
  reader.Number("failureRate", format.failureRate, {0.0, 1.0});
  reader.Number("closeAfter", format.closeAfter, {0.0, 120.0});
  reader.Number("expiry", format.expiry, {1.0, 86400.0});
  static constexpr std::string_view kKnown[] = {"fillRate", "latency", "failureRate", "closeAfter",
                                                "expiry"};
  reader.WarnUnknownKeys(kKnown);
}

// An absent key is not a fault and leaves the value alone. A wrong type, null included, is
// reported and also leaves it alone, so the message can print the value that stays in use.
void ReadString(SettingsReader& reader, const json& record, std::string_view key,
                std::string& out) {
  auto it = record.find(key);
  if (it == record.end()) return;
  if (it->is_string()) {
    out = it->get<std::string>();
  } else {
    reader.Fault(key,
                 fmt::format("should be a unit identifier string, found {}", DescribeJson(*it)),
                 fmt::format("using {:?}", out));
  }
}

// Takes the list whole or not at all: ["a", 3] is rejected because of the 3, and the defaults
// stay, "a" not being merged in. An empty array is valid and replaces the defaults with no units,
// so readers of these lists must check for empty before taking the first entry.
void ReadStrings(SettingsReader& reader, const json& record, std::string_view key,
                 std::vector<std::string>& out) {
  auto it = record.find(key);
  if (it == record.end()) return;
  bool good = it->is_array();
  if (good) {
    for (const json& entry : *it) good = good && entry.is_string();
  }
  if (!good) {
    reader.Fault(
        key,
        fmt::format("should be an array of unit identifier strings, found {}", DescribeJson(*it)),
        "using the defaults");
    return;
  }
  out = it->get<std::vector<std::string>>();
}

// The record comes along with its reader because the string helpers look keys up in the JSON
// directly and use the reader only to report faults.
void ReadUnits(SettingsReader reader, const json& record, AdUnits& units) {
  if (!reader.IsObject()) return;
  ReadStrings(reader, record, "banner", units.banner);
  ReadStrings(reader, record, "adaptiveBanner", units.adaptiveBanner);
  ReadStrings(reader, record, "rectangleBanner", units.rectangleBanner);
  ReadStrings(reader, record, "interstitial", units.interstitial);
  ReadString(reader, record, "rewarded", units.rewarded);
  ReadString(reader, record, "rewardedInterstitial", units.rewardedInterstitial);
  ReadString(reader, record, "appOpen", units.appOpen);
  static constexpr std::string_view kKnown[] = {
      "banner",   "adaptiveBanner",       "rectangleBanner", "interstitial",
      "rewarded", "rewardedInterstitial", "appOpen"};
  reader.WarnUnknownKeys(kKnown);
}

void ReadTestUnits(SettingsReader reader, const json& record, AdsSettings& settings) {
  if (!reader.IsObject()) return;
  std::vector<std::string_view> known;
  for (AdFormat format : kFormats) {
    // The format's name is the JSON key and its enum value the array index, so the two stay paired
    // without a separate table.
    ReadString(reader, record, AdFormatName(format), settings.testUnits[static_cast<int>(format)]);
    known.push_back(AdFormatName(format));
  }
  reader.WarnUnknownKeys(known);
}

void ReadReward(SettingsReader reader, const json& record, Reward& reward) {
  if (!reader.IsObject()) return;
  ReadString(reader, record, "type", reward.type);
  // Number reads into a float while the reward holds a double. The copy back happens only when
  // Number reports success, so otherwise the double keeps its exact value.
  float amount = static_cast<float>(reward.amount);
  if (reader.Number("amount", amount, {0.0, 1e6})) reward.amount = amount;
  static constexpr std::string_view kKnown[] = {"type", "amount"};
  reader.WarnUnknownKeys(kKnown);
}

}  // namespace

// Each row follows the field order of FormatSettings: fill rate, latency, failure rate, close
// delay, expiry. The interstitial row thus means 90% filled, 1.5 s to load, 2% failing, 3 s to the
// close button and one hour showable; app-open ads last 14400 s, four hours. Reordering the
// struct's fields would silently shift these values.
AdsSettings::AdsSettings() {
  // Shipped defaults; content/ads.json normally restates them.
  Of(AdFormat::Banner) = {0.95f, 0.8f, 0.02f, 0.0f, 3600.0f};
  Of(AdFormat::Interstitial) = {0.9f, 1.5f, 0.02f, 3.0f, 3600.0f};
  Of(AdFormat::Rewarded) = {0.85f, 2.0f, 0.02f, 10.0f, 3600.0f};
  Of(AdFormat::RewardedInterstitial) = {0.85f, 2.0f, 0.02f, 8.0f, 3600.0f};
  Of(AdFormat::AppOpen) = {0.9f, 1.0f, 0.02f, 3.0f, 14400.0f};
  units.banner = {"wheelhaven-banner-1", "wheelhaven-banner-2"};
  units.adaptiveBanner = {"wheelhaven-adaptive-banner-1"};
  units.rectangleBanner = {"wheelhaven-rectangle-banner-1"};
  units.interstitial = {"wheelhaven-interstitial-1", "wheelhaven-interstitial-2",
                        "wheelhaven-interstitial-3"};
  units.rewarded = "wheelhaven-rewarded-1";
  units.rewardedInterstitial = "wheelhaven-rewarded-interstitial-1";
  units.appOpen = "wheelhaven-app-open-1";
  for (AdFormat format : kFormats) {
    // Gives "test-banner", "test-rewardedInterstitial" and so on.
    testUnits[static_cast<int>(format)] = fmt::format("test-{}", AdFormatName(format));
  }
}

// Reads section by section into a settings object that already holds the defaults. A document that
// is not an object returns them unchanged.
AdsSettings AdsSettings::FromJson(const json& document, const std::string& file) {
  AdsSettings settings;
  SettingsReader reader(file, "", document);
  if (!reader.IsObject()) return settings;
  reader.Flag("testAds", settings.showTestAds);
  if (const json* units = reader.Object("units")) {
    ReadUnits(reader.Nested("units", *units), *units, settings.units);
  }
  if (const json* tests = reader.Object("testUnits")) {
    ReadTestUnits(reader.Nested("testUnits", *tests), *tests, settings);
  }
  if (const json* reward = reader.Object("reward")) {
    ReadReward(reader.Nested("reward", *reward), *reward, settings.reward);
  }
  if (const json* init = reader.Object("initialization")) {
    SettingsReader nested = reader.Nested("initialization", *init);
    nested.Number("latency", settings.initializationLatency, {0.0, 60.0});
    nested.Flag("fails", settings.initializationFails);
    static constexpr std::string_view kKnown[] = {"latency", "fails"};
    nested.WarnUnknownKeys(kKnown);
  }
  if (const json* network = reader.Object("network")) {
    SettingsReader nested = reader.Nested("network", *network);
    std::vector<std::string_view> known;
    for (AdFormat format : kFormats) {
      // Added before the record is looked at, so a format whose record is missing or faulty still
      // counts as a known key.
      known.push_back(AdFormatName(format));
      if (const json* record = nested.Object(AdFormatName(format))) {
        ReadFormat(nested.Nested(fmt::format("network {}", AdFormatName(format)), *record),
                   settings.Of(format));
      }
    }
    nested.WarnUnknownKeys(known);
  }
  static constexpr std::string_view kKnown[] = {"testAds", "units",          "testUnits",
                                                "reward",  "initialization", "network"};
  reader.WarnUnknownKeys(kKnown);
  return settings;
}

AdsSettings AdsSettings::Load(const ResourceLoader& resources) {
  std::string error;
  std::optional<json> document = resources.LoadContentJson("ads", &error);
  if (!document) {
    Log::Warning("ads.json: {}; using the built-in ad settings", error);
    return AdsSettings();
  }
  return FromJson(*document, "ads.json");
}

// Overwrites the loaded values without keeping them, so applying Normal later does not bring them
// back. Off only drops the fill rate to zero and keeps the latency, so requests still take their
// time. Instant also clears the initialization delay, but leaves the setting that makes
// initialization fail.
void AdsSettings::Apply(Mode mode) {
  for (FormatSettings& format : formats) {
    if (mode == Mode::Off) format.fillRate = 0.0f;
    if (mode == Mode::Instant) {
      format.fillRate = 1.0f;
      format.latency = 0.0f;
      format.failureRate = 0.0f;
      format.closeAfter = 0.0f;
    }
  }
  if (mode == Mode::Instant) initializationLatency = 0.0f;
}

// Matches exact lower-case words: "instant" is accepted, "Instant" gives nullopt.
std::optional<AdsSettings::Mode> AdsSettings::ParseMode(std::string_view text) {
  if (text == "normal") return Mode::Normal;
  if (text == "off") return Mode::Off;
  if (text == "instant") return Mode::Instant;
  return std::nullopt;
}

}  // namespace wh::ads
