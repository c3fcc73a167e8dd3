// A headless engine with its own ad network and a recorder of the SDK's events, each noted
// with the frame it arrived in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/MobileAds.h"

namespace wh::ads {

// Settings where every format fills, loads in `latency` seconds and never fails.
inline AdsSettings ReliableSettings(float latency = 0.5f) {
  AdsSettings settings;
  for (FormatSettings& format : settings.formats) {
    format = {1.0f, latency, 0.0f, 3.0f, 3600.0f};
  }
  settings.initializationLatency = 0.0f;
  return settings;
}

struct AdsTestRig {
  explicit AdsTestRig(AdsSettings settings = ReliableSettings(), uint64_t seed = 1,
                      AdRunOptions options = {})
      : network(engine.AddSystem(
            std::make_unique<AdNetwork>(std::move(settings), seed, std::move(options)))) {
    MobileAds::SetRaiseAdEventsOnMainThread(true);
  }

  void Note(std::string event) {
    events.push_back({std::move(event), frame, engine.GetClock().UnscaledTime()});
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frame;
      engine.RunFrame();
    }
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  void StartSdk() {
    MobileAds::Initialize([this](std::optional<InitializationStatus> status) {
      Note(status ? "initialized" : "initialization failed");
    });
    Frames(1);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
  }

  struct Event {
    std::string name;
    int frame;
    double time;  // real seconds when it arrived
  };
  Engine engine;
  AdNetwork& network;
  std::vector<Event> events;
  int frame = 0;
};

}  // namespace wh::ads
