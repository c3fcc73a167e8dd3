// content/ads.json: the shipped file reads cleanly, a faulty field is named and keeps its
// default while the rest still applies, and the run modes override the network.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/ResourceLoader.h"
#include "platform/sdk/AdsSettings.h"

namespace wh::ads {
namespace {

TEST(AdsSettings, TheShippedFileReadsWithoutAWarning) {
  // Created before the load, so that warnings raised while reading are captured.
  LogCapture log;
  ResourceLoader resources(ResourceLoader::DefaultContentDir());
  AdsSettings settings = AdsSettings::Load(resources);
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "ads.json")) << log.Lines().front().text;
  // Tied to the content file: changing the number of interstitial units there means changing it
  // here.
  EXPECT_EQ(settings.units.interstitial.size(), 3u);
  EXPECT_FALSE(settings.units.rewarded.empty());
  EXPECT_FALSE(settings.showTestAds);
}

TEST(AdsSettings, AFaultyFieldIsNamedAndKeepsItsDefault) {
  const AdsSettings defaults;
  // Each case breaks one field and most carry a good one beside it. One bad element, as in ["a",
  // 2], rejects the whole list, and setting names are case-sensitive, so "fillrate" is reported as
  // unknown.
  struct Case {
    const char* json;
    const char* named;  // what the warning must say
  } cases[] = {
      {R"({"network": {"interstitial": {"fillRate": 1.5, "latency": 4}}})",
       R"(network interstitial: "fillRate")"},
      {R"({"network": {"rewarded": {"latency": "soon", "closeAfter": 4}}})",
       R"(network rewarded: "latency")"},
      {R"({"units": {"rewarded": 7, "appOpen": "open-9"}})", R"(units: "rewarded")"},
      {R"({"units": {"interstitial": ["a", 2], "appOpen": "open-9"}})", R"(units: "interstitial")"},
      {R"({"testAds": "yes", "units": {"appOpen": "open-9"}})", R"("testAds")"},
      {R"({"network": {"banner": {"fillrate": 0.1}}})", R"(unknown setting "fillrate")"},
      {R"({"network": []})", R"("network")"},
  };
  // The same defaults are checked for every case, whichever field it breaks. Good neighbours that
  // do apply, such as the interstitial latency of 4, are therefore left to the checks after the
  // loop.
  for (const Case& c : cases) {
    LogCapture log;
    AdsSettings read = AdsSettings::FromJson(nlohmann::json::parse(c.json), "ads.json");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.named)) << c.json;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ads.json")) << c.json;
    // The faulty field keeps its default ...
    EXPECT_EQ(read.Of(AdFormat::Interstitial).fillRate,
              defaults.Of(AdFormat::Interstitial).fillRate);
    EXPECT_EQ(read.Of(AdFormat::Rewarded).latency, defaults.Of(AdFormat::Rewarded).latency);
    EXPECT_EQ(read.units.rewarded, defaults.units.rewarded);
    EXPECT_EQ(read.units.interstitial, defaults.units.interstitial);
    EXPECT_FALSE(read.showTestAds);
  }
  // ... while its good neighbours apply.
  AdsSettings read = AdsSettings::FromJson(nlohmann::json::parse(cases[0].json), "ads.json");
  // Case 0 has a fill rate of 1.5, which is out of range, beside a latency of 4, which must still
  // be taken.
  EXPECT_EQ(read.Of(AdFormat::Interstitial).latency, 4.0f);
  // Case 2 pairs a number given for the rewarded unit with a valid app-open unit.
  read = AdsSettings::FromJson(nlohmann::json::parse(cases[2].json), "ads.json");
  EXPECT_EQ(read.units.appOpen, "open-9");
}

TEST(AdsSettings, RunModes) {
  EXPECT_EQ(AdsSettings::ParseMode("off"), AdsSettings::Mode::Off);
  EXPECT_EQ(AdsSettings::ParseMode("instant"), AdsSettings::Mode::Instant);
  // Mode names are matched exactly, and an unknown one gives no value instead of falling back to a
  // mode.
  EXPECT_EQ(AdsSettings::ParseMode("Off"), std::nullopt);
  AdsSettings off;
  off.Apply(AdsSettings::Mode::Off);
  AdsSettings instant;
  instant.Apply(AdsSettings::Mode::Instant);
  // Off needs only a zero fill rate to refuse everything. Instant has to clear latency and
  // failures too, or an ad could still come late or fail.
  for (int i = 0; i < kAdFormatCount; ++i) {
    EXPECT_EQ(off.formats[i].fillRate, 0.0f);
    EXPECT_EQ(instant.formats[i].fillRate, 1.0f);
    EXPECT_EQ(instant.formats[i].latency, 0.0f);
    EXPECT_EQ(instant.formats[i].failureRate, 0.0f);
  }
}

}  // namespace
}  // namespace wh::ads
