// A start-up scene with an advertising manager over a local ad network whose every format
// fills at once unless a test says otherwise, and a second scene to hand over to. The ads log
// the network keeps is what the tests read.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sdk/AdNetwork.h"
#include "services/AdsManager.h"
#include "services/LoadingFullScreenAd.h"

namespace wh {

class AdsManagerFixture : public ::testing::Test {
 public:
  using Format = ads::AdFormat;

  explicit AdsManagerFixture(double frameTime = 1.0 / 60.0) : engine(Options(frameTime)) {
    Log::SetConsoleEnabled(getenv("ADS_TEST_LOG") != nullptr);
    for (auto& format : settings.formats) {
      format.latency = 0.05f;
      format.fillRate = 1.0f;
      format.failureRate = 0.0f;
      format.closeAfter = 1.0f;
    }
    settings.initializationLatency = 0.1f;
  }
  ~AdsManagerFixture() override { Log::SetConsoleEnabled(true); }

  // Builds the start-up scene; `configure` runs on the manager before anything wakes.
  void Start(std::function<void(AdsManager&)> configure = {}) {
    network = &engine.AddSystem(std::make_unique<ads::AdNetwork>(settings, 7));
    engine.Scenes().Register("Startup", [this, configure](Scene&) {
      auto* m = GameObject::Create("Ads")->AddComponent<AdsManager>();
      m->_interstitialIDArray = {"inter-0", "inter-1", "inter-2"};
      m->_rewardedVideoID = "rewarded";
      m->_rewardedInterstitialId = "rewarded-inter";
      m->_appOpenId = "app-open";
      m->_bannerID = {"banner"};
      m->_adaptiveBannerID = {"adaptive"};
      m->_rectangleBannerID = {"rectangle"};
      m->_minMemSize = 1.0f;
      GameObject* panel = GameObject::Create("LoadingFullScreenAd", m->transform);
      m->_loadingFullSreenAd = panel->AddComponent<LoadingFullScreenAd>();
      panel->SetActive(false);
      if (configure) configure(*m);
      manager = m;
    });
    engine.Scenes().Register("Next", [](Scene&) { GameObject::Create("NextRoot"); });
    engine.Scenes().LoadSceneNow("Startup");
  }
  // Starts and runs until the hand-over is over and every first load has come back.
  void StartAndHandOver(std::function<void(AdsManager&)> configure = {}) {
    Start(std::move(configure));
    RunUntil([this] { return manager && manager->HasHandedOver(); }, 30.0);
    engine.RunFor(4.0);
  }

  void RunUntil(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds / engine.Options().frameTime);
    for (int i = 0; i < frames && !done(); ++i) engine.RunFrame();
  }

  std::vector<nlohmann::json> Log(std::string_view event, Format format) const {
    std::vector<nlohmann::json> lines;
    for (const std::string& text : network->LogLines()) {
      nlohmann::json line = nlohmann::json::parse(text);
      if (line["event"] == event && line["format"] == ads::AdFormatName(format)) {
        lines.push_back(line);
      }
    }
    return lines;
  }
  int Count(std::string_view event, Format format) const {
    return static_cast<int>(Log(event, format).size());
  }
  bool Showing(Format format) const {
    const auto* card = network->Showing();
    return card && card->ad->Format() == format;
  }
  // The player closes the card now, as the back key does (a rewarded card then pays nothing).
  void CloseEarly() {
    network->CloseShowing(true);
    engine.RunFrames(2);
  }
  // The player watches to the end and closes the card.
  void WatchAndClose() {
    RunUntil([this] { return network->CloseButtonShown(); }, 10.0);
    engine.RunFrames(2);
    network->CloseShowing();
    engine.RunFrames(2);
  }

  static EngineOptions Options(double frameTime) {
    EngineOptions options;
    options.frameTime = frameTime;
    return options;
  }

  ads::AdsSettings settings;
  Engine engine;
  ads::AdNetwork* network = nullptr;
  Ref<AdsManager> manager;
};

}  // namespace wh
