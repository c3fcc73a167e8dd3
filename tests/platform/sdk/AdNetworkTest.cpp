// The local ad network through the SDK's own calls: fill, latency in real time, the order of
// the events of every format, determinism for a seed, the run modes and the ads log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "AdsTestRig.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AppOpenAd.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/RewardedAd.h"
#include "platform/sdk/RewardedInterstitialAd.h"

namespace wh::ads {
namespace {

using Strings = std::vector<std::string>;

// Loads one ad of `format` through its own class; the recorder notes "loaded" or
// "failed to load <code>". Returns the ad once it is there (or null).
std::shared_ptr<FullScreenAd> Load(AdsTestRig& rig, AdFormat format, const std::string& unit,
                                   std::shared_ptr<FullScreenAd>* out) {
  // One lambda serves all four formats, because a shared pointer to a derived ad converts to one
  // to FullScreenAd. It keeps references to `rig` and `out`, so both must stay alive until the
  // answer arrives. The check compares "no ad" with "no error": the two must differ, so getting
  // both or neither fails.
  auto done = [&rig, out](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
    EXPECT_NE(ad == nullptr, !error.has_value()) << "exactly one of ad and error";
    rig.Note(ad ? "loaded" : "failed to load " + std::to_string(error->code));
    *out = std::move(ad);
  };
  switch (format) {
    case AdFormat::Interstitial:
      InterstitialAd::Load(unit, {}, done);
      break;
    case AdFormat::Rewarded:
      RewardedAd::Load(unit, {}, done);
      break;
    case AdFormat::RewardedInterstitial:
      RewardedInterstitialAd::Load(unit, {}, done);
      break;
    case AdFormat::AppOpen:
      AppOpenAd::Load(unit, {}, done);
      break;
    // A banner is not a full-screen ad, so nothing is requested and no event is noted.
    case AdFormat::Banner:
      break;
  }
  // With events raised on the main thread the answer comes on a later frame, so this is still what
  // `*out` held before. Callers run frames first and then read the pointer they passed in.
  return *out;
}

// Replaces the ad's handlers with ones that write to the recorder, so the rig must outlive the
// ad's events. The error code becomes part of the name, which lets a test compare the reason as
// plain text.
void Listen(AdsTestRig& rig, FullScreenAd& ad) {
  ad.onAdFullScreenContentOpened = [&rig] { rig.Note("opened"); };
  ad.onAdFullScreenContentClosed = [&rig] { rig.Note("closed"); };
  ad.onAdFullScreenContentFailed = [&rig](const AdError& e) {
    rig.Note("failed to show " + std::to_string(e.code));
  };
}

// Finds the ad's own class by casting, since the rewarded classes take a reward callback and the
// others take nothing. The amount is cut to a whole number, so 250.0 of "Cash" is noted as "reward
// Cash 250".
void ShowAd(AdsTestRig& rig, FullScreenAd& ad) {
  auto onReward = [&rig](const Reward& r) {
    rig.Note("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
  };
  if (auto* rewarded = dynamic_cast<RewardedAd*>(&ad)) {
    rewarded->Show(onReward);
  } else if (auto* ri = dynamic_cast<RewardedInterstitialAd*>(&ad)) {
    ri->Show(onReward);
  } else if (auto* inter = dynamic_cast<InterstitialAd*>(&ad)) {
    inter->Show();
  } else if (auto* open = dynamic_cast<AppOpenAd*>(&ad)) {
    open->Show();
  }
}

// RunOfDecisions picks from this array by index modulo 4, so it must keep four entries.
constexpr AdFormat kFullScreen[] = {AdFormat::Interstitial, AdFormat::Rewarded,
                                    AdFormat::RewardedInterstitial, AdFormat::AppOpen};

TEST(AdNetwork, NothingIsServedWithFillZeroOrAdsOff) {
  AdsSettings empty = ReliableSettings();
  for (FormatSettings& f : empty.formats) f.fillRate = 0.0f;
  AdsSettings full = ReliableSettings();
  full.showTestAds = true;
  // The "off" cases start from settings that fill every request and ask for test ads, so the
  // refusal can only come from the mode. The last case shows that even the test unit is refused
  // then.
  struct Case {
    const char* name;
    AdsSettings settings;
    AdsSettings::Mode mode;
    bool testUnit;
  } cases[] = {{"fill rate 0", empty, AdsSettings::Mode::Normal, false},
               {"--ads off", full, AdsSettings::Mode::Off, false},
               {"--ads off, test unit", full, AdsSettings::Mode::Off, true}};
  for (const Case& c : cases) {
    AdsTestRig rig(c.settings, 1, {c.mode, {}});
    rig.StartSdk();
    for (AdFormat format : kFullScreen) {
      // Drops "initialized" and the previous format's failure, so that exactly one event is
      // expected below.
      rig.events.clear();
      std::shared_ptr<FullScreenAd> ad;
      const std::string unit = c.testUnit ? rig.network.Settings().TestUnit(format) : "unit-1";
      Load(rig, format, unit, &ad);
      rig.Seconds(1.0);
      EXPECT_EQ(rig.Names(), Strings{"failed to load 3"}) << c.name << " " << AdFormatName(format);
    }
    // A banner has handlers of its own instead of going through the recorder, so the code is
    // checked inside the handler and a load counts as a failure on the spot.
    auto banner = BannerView::Create("banner-1", AdSize::Banner(), AdPosition::TopLeft);
    bool failed = false;
    banner->onBannerAdLoadFailed = [&failed](const AdError& e) { failed = e.code == 3; };
    banner->onBannerAdLoaded = [] { ADD_FAILURE() << "banner served"; };
    banner->LoadAd({});
    rig.Seconds(1.0);
    EXPECT_TRUE(failed) << c.name;
    EXPECT_FALSE(banner->IsVisible());
  }
  // The network's test units fill whatever the fill rate, as long as ads are on.
  AdsTestRig rig(empty);
  rig.StartSdk();
  rig.events.clear();
  std::shared_ptr<FullScreenAd> ad;
  Load(rig, AdFormat::Rewarded, rig.network.Settings().TestUnit(AdFormat::Rewarded), &ad);
  rig.Seconds(1.0);
  EXPECT_EQ(rig.Names(), Strings{"loaded"});
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->ServedAs().test);
}

TEST(AdNetwork, LatencyIsRealTimeAndEventsComeOnTheMainThreadFromTheFrame) {
  AdsTestRig rig(ReliableSettings(1.5f));
  rig.StartSdk();
  rig.events.clear();
  Time::SetTimeScale(0.0f);  // a paused game does not hold the network back
  const auto mainThread = std::this_thread::get_id();
  std::shared_ptr<FullScreenAd> ad;
  InterstitialAd::Load("unit-1", {}, [&](std::shared_ptr<InterstitialAd> a, auto) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    rig.Note("loaded");
    ad = a;
  });
  // Read before any frame runs, so the clock still shows the time at which the ad was requested.
  const double requestedAt = rig.engine.GetClock().UnscaledTime();
  rig.Seconds(3.0);
  ASSERT_EQ(rig.Names(), Strings{"loaded"});
  // Raised at the start of the first frame that begins 1.5 s or more after the request.
  const double waited = rig.events[0].time - requestedAt;
  // The lower bound leaves room for rounding only. The upper one allows two frames at 60 per
  // second, so the event must arrive between 1.5 s and about 1.533 s.
  EXPECT_GE(waited, 1.5 - 1e-6);
  EXPECT_LE(waited, 1.5 + 2.0 / 60.0);

  // Nothing is raised inside the call that caused it, even a refusal.
  rig.events.clear();
  // Shown before the handlers are attached, on purpose: "opened" still reaches them, because it
  // waits for the next frame.
  ShowAd(rig, *ad);
  Listen(rig, *ad);
  EXPECT_TRUE(rig.events.empty());
  rig.Frames(1);
  EXPECT_EQ(rig.Names(), Strings{"opened"});
}

TEST(AdNetwork, RewardedFormatsPayOnlyWhenWatchedToTheEnd) {
  for (AdFormat format : {AdFormat::Rewarded, AdFormat::RewardedInterstitial}) {
    for (bool early : {false, true}) {
      AdsSettings settings = ReliableSettings();
      // A wait of 5 s, watched for 2 s, leaves the 3 s expected of the countdown. The tolerance of
      // 0.05 s is three frames.
      settings.Of(format).closeAfter = 5.0f;
      settings.reward = {"Cash", 250.0};
      AdsTestRig rig(settings);
      rig.StartSdk();
      std::shared_ptr<FullScreenAd> ad;
      Load(rig, format, "unit-1", &ad);
      rig.Seconds(1.0);
      ASSERT_TRUE(ad);
      rig.events.clear();
      Listen(rig, *ad);
      ShowAd(rig, *ad);
      rig.Seconds(2.0);
      // A plain close is refused while the countdown runs. Only the call with `early` set gets
      // through, and it costs the reward.
      EXPECT_FALSE(rig.network.CloseShowing()) << "no close button during the countdown";
      EXPECT_NEAR(rig.network.CountdownLeft(), 3.0, 0.05);
      if (early) {
        EXPECT_TRUE(rig.network.CloseShowing(/*early=*/true));
      } else {
        // 2.0 s and 3.1 s make 5.1 s, just past the wait of 5 s, so the plain close is now
        // accepted.
        rig.Seconds(3.1);
        EXPECT_TRUE(rig.network.CloseShowing());
      }
      rig.Frames(2);
      // The reward must come before "closed", and must be missing altogether after an early close.
      const Strings expected =
          early ? Strings{"opened", "closed"} : Strings{"opened", "reward Cash 250", "closed"};
      EXPECT_EQ(rig.Names(), expected) << AdFormatName(format) << (early ? " early" : "");
      EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
    }
  }
}

TEST(AdNetwork, AShowThatCannotHappenFailsWithItsReason) {
  AdsSettings settings = ReliableSettings();
  settings.Of(AdFormat::Interstitial).expiry = 2.0f;
  AdsTestRig rig(settings);
  rig.StartSdk();
  std::shared_ptr<FullScreenAd> first, second, third;
  Load(rig, AdFormat::Interstitial, "unit-1", &first);
  Load(rig, AdFormat::Interstitial, "unit-2", &second);
  // With the latency of 0.5 s the first two ads load at about 0.5 s and expire at about 2.5 s. The
  // third is requested after that, so at 3.5 s it is only about half a second old.
  rig.Seconds(2.5);                                     // both expire 2 s after loading
  Load(rig, AdFormat::Interstitial, "unit-3", &third);  // still fresh below
  rig.Seconds(1.0);
  for (auto* ad : {&first, &second, &third}) Listen(rig, **ad);
  rig.events.clear();
  ShowAd(rig, *third);
  ShowAd(rig, *third);   // already shown
  ShowAd(rig, *second);  // expired (2 s after it was loaded)
  rig.Frames(1);
  // The events keep the order of the Show calls. Code 4 is for an ad that was already shown, code
  // 6 for an expired one, and the expired ad reports 6 although another ad is on screen.
  EXPECT_EQ(rig.Names(), (Strings{"opened", "failed to show 4", "failed to show 6"}));
  // This ad was never shown, so expiry alone makes it unusable.
  EXPECT_FALSE(first->CanShowAd());

  // A destroyed ad goes down at once and says nothing more.
  rig.events.clear();
  // The third ad is still on screen here. The 5 s that follow outlast its 3 s wait, so a "closed"
  // or any other late event would be caught.
  third->Destroy();
  rig.Seconds(5.0);
  EXPECT_TRUE(rig.events.empty());
  EXPECT_EQ(rig.network.Showing(), nullptr);

  // Before the SDK has started, and with an empty unit, nothing loads.
  AdsTestRig cold;
  std::shared_ptr<FullScreenAd> none;
  // Requested before StartSdk, so code 0 is noted ahead of "initialized" in the list below. The
  // empty unit, requested after the start, gets code 1.
  Load(cold, AdFormat::AppOpen, "unit-1", &none);
  cold.StartSdk();
  Load(cold, AdFormat::AppOpen, "", &none);
  cold.Frames(2);
  EXPECT_EQ(cold.Names(), (Strings{"failed to load 0", "initialized", "failed to load 1"}));
}

// Returns the log of 24 requests, six for each full-screen format. Latency and failures are zero,
// so the fill draw at 0.5 is what the seed decides.
Strings RunOfDecisions(uint64_t seed) {
  AdsSettings settings = ReliableSettings(0.0f);
  for (FormatSettings& f : settings.formats) f.fillRate = 0.5f;
  AdsTestRig rig(settings, seed);
  rig.StartSdk();
  // Sized up front, because each pending load keeps the address of its element and growing the
  // vector would move them.
  std::vector<std::shared_ptr<FullScreenAd>> ads(24);
  for (int i = 0; i < 24; ++i) Load(rig, kFullScreen[i % 4], "unit", &ads[i]);
  rig.Frames(2);
  return rig.network.LogLines();
}

TEST(AdNetwork, ASeedRepeatsEveryDecision) {
  const Strings run = RunOfDecisions(7);
  // Whole log lines are compared, so everything written in them has to repeat, not just the
  // decisions.
  EXPECT_EQ(RunOfDecisions(7), run);
  EXPECT_NE(RunOfDecisions(8), run);
  int fills = 0;
  for (const std::string& line : run)
    fills += line.find("\"decision\":\"fill\"") != std::string::npos;
  // Around 12 of the 24 requests should fill. Accepting 5 to 19 rules out a rate stuck near zero
  // or one without depending on an exact count.
  EXPECT_GT(fills, 4);
  EXPECT_LT(fills, 20);
}

TEST(AdNetwork, InstantModeServesAtOnceAndClosesAfterOneFrame) {
  AdsSettings slow = ReliableSettings(5.0f);
  // Values that would break the test if they were used: 10% fill, 5 s latency, 50% failures and a
  // 30 s wait. The ad can load within one frame only if the instant mode overrides them.
  for (FormatSettings& f : slow.formats) f = {0.1f, 5.0f, 0.5f, 30.0f, 3600.0f};
  for (AdFormat format : kFullScreen) {
    AdsTestRig rig(slow, 3, {AdsSettings::Mode::Instant, {}});
    rig.StartSdk();
    std::shared_ptr<FullScreenAd> ad;
    Load(rig, format, "unit-1", &ad);
    rig.Frames(1);
    ASSERT_TRUE(ad) << AdFormatName(format);
    Listen(rig, *ad);
    ShowAd(rig, *ad);
    // The first frame raises "opened" and leaves the ad up. The next one closes it, although
    // nobody calls CloseShowing.
    rig.Frames(1);
    EXPECT_NE(rig.network.Showing(), nullptr) << "on screen for one frame";
    rig.Frames(1);
    EXPECT_EQ(rig.network.Showing(), nullptr);
    const bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
    const Strings expected =
        rewarded ? Strings{"initialized", "loaded", "opened", "reward Reward 1", "closed"}
                 : Strings{"initialized", "loaded", "opened", "closed"};
    EXPECT_EQ(rig.Names(), expected) << AdFormatName(format);
  }
}

TEST(AdNetwork, TheAdsLogHasOneJsonLinePerDecision) {
  // The process id keeps test processes running at the same time from sharing one log.
  const auto file = std::filesystem::temp_directory_path() /
                    ("wheelhaven-ads-log-" + std::to_string(::getpid()) + ".jsonl");
  {
    AdsSettings settings = ReliableSettings();
    settings.Of(AdFormat::Rewarded).closeAfter = 1.0f;
    // The rig lives only in this block, so the network that writes the log is gone before the file
    // is read.
    AdsTestRig rig(settings, 1, {AdsSettings::Mode::Normal, file});
    rig.StartSdk();
    std::shared_ptr<FullScreenAd> ad;
    Load(rig, AdFormat::Rewarded, "unit-r", &ad);
    rig.Seconds(1.0);
    ShowAd(rig, *ad);
    rig.Seconds(1.5);
    rig.network.CloseShowing();
    rig.Frames(1);
  }
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  for (std::string text; std::getline(in, text);) lines.push_back(nlohmann::json::parse(text));
  // Removed before the checks, so a failed one leaves no file behind.
  std::filesystem::remove(file);
  Strings events;
  for (const auto& line : lines) events.push_back(line.at("event").get<std::string>());
  // The decision is part of the "request" line, so a fill appears there before "loaded" follows.
  EXPECT_EQ(events, (Strings{"initialize", "initialized", "request", "loaded", "opened", "reward",
                             "closed"}));
  // Must stop the test on a mismatch, because the lines are read by index below.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2]["format"], "rewarded");
  EXPECT_EQ(lines[2]["unit"], "unit-r");
  EXPECT_EQ(lines[2]["decision"], "fill");
  EXPECT_EQ(lines[5]["amount"], 1.0);
  EXPECT_EQ(lines[6]["rewarded"], true);
  EXPECT_EQ(lines[6]["early"], false);
  // The line at index 4 is "opened" and the one at 6 "closed", so their times must lie at least
  // the 1 s wait apart.
  EXPECT_GE(lines[6]["t"].get<double>(), lines[4]["t"].get<double>() + 1.0);
}

TEST(AdNetwork, EventsRaisedWhereTheyAriseWithoutTheMainThreadSwitch) {
  AdsTestRig rig;
  // Has to come after the rig, whose constructor turns the switch on. For the same reason the
  // setting does not leak into a later test that builds a rig.
  MobileAds::SetRaiseAdEventsOnMainThread(false);
  rig.StartSdk();
  std::shared_ptr<FullScreenAd> ad;
  Load(rig, AdFormat::Interstitial, "unit-1", &ad);
  rig.Seconds(1.0);
  Listen(rig, *ad);
  ShowAd(rig, *ad);
  // No frame runs after ShowAd, so "opened" must have been raised inside the call itself.
  EXPECT_EQ(rig.Names(), (Strings{"initialized", "loaded", "opened"}));
}

}  // namespace
}  // namespace wh::ads
