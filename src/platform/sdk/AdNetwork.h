// The local ad network behind the SDK stand-in: one engine system that decides every request
// (fill, latency, failures; deterministic for the engine's seed), keeps the loaded ads and
// banner views, runs the card on screen in real time, queues the SDK's events and raises them
// at the start of the next frame, and writes every decision to the log (and, when asked, to
// a JSON-lines file).
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Random.h"
#include "platform/sdk/AdsSettings.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/FullScreenAd.h"

namespace wh::ads {

// The command line's choices for the ads of a run.
struct AdRunOptions {
  AdsSettings::Mode mode = AdsSettings::Mode::Normal;
  std::filesystem::path logFile;  // empty: no JSON-lines log
};

class AdNetwork : public EngineSystem {
 public:
  using RunOptions = AdRunOptions;
  // Run-wide choices from the command line, read by every AdNetwork made afterwards.
  static void SetRunOptions(RunOptions options);
  static const RunOptions& GetRunOptions();

  // The current engine's network, made on first use (settings from content/ads.json).
  static AdNetwork& Get();
  static AdNetwork* Find();

  explicit AdNetwork(AdsSettings settings, uint64_t seed, RunOptions options = GetRunOptions());
  ~AdNetwork() override;

  int Order() const override { return -50; }
  void BeginFrame() override;
  // Keeps the card and banner strips on screen in step with the network.
  void LateFrame() override;

  const AdsSettings& Settings() const { return settings_; }
  AdsSettings::Mode Mode() const { return mode_; }

  // The card now on screen, for the interface and the console.
  struct ShowingCard {
    std::shared_ptr<FullScreenAd> ad;
    std::function<void(const Reward&)> onReward;
    double openedAt = 0.0;    // real seconds
    double closableAt = 0.0;  // the close button shows from here
    int framesShown = 0;
    bool rewarded = false;  // a rewarded format: counts down to its reward
    bool rewardPaid = false;
  };
  const ShowingCard* Showing() const { return showing_ ? &*showing_ : nullptr; }
  bool CloseButtonShown() const;
  // Real seconds left on a rewarded card's countdown (0 once paid or for other formats).
  double CountdownLeft() const;
  // The player presses the close button; refused (false) while it is not shown yet. `early`
  // closes regardless, as the skip button does, and a rewarded card then pays nothing.
  bool CloseShowing(bool early = false);
  // Banner views on screen now, in creation order.
  std::vector<const BannerView*> VisibleBanners() const;
  template <class Visit>
  void ForEachVisibleBanner(Visit visit) const;
  // A banner's size in screen pixels for a screen of the given size (adaptive widths resolved).
  struct PixelSize {
    float width, height;
  };
  static PixelSize BannerPixels(AdSize size, float screenWidth, float screenHeight);
  // Density-independent units to pixels for a screen of this size.
  static float Density(float screenWidth, float screenHeight);

  // Real time as the network sees it (the clock's unscaled time).
  double Now() const;
  // Everything written to the log so far as JSON lines, for tests.
  const std::vector<std::string>& LogLines() const { return logLines_; }

  // Internal to the SDK classes.
  void Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete);
  bool IsInitialized() const { return initialized_; }
  void SetRaiseOnMainThread(bool raise) { raiseOnMainThread_ = raise; }
  using FullScreenDelivery =
      std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;
  using FullScreenMaker = std::function<std::shared_ptr<FullScreenAd>(FullScreenAd::Served)>;
  void RequestFullScreen(AdFormat format, const std::string& adUnitId, FullScreenMaker make,
                         FullScreenDelivery deliver);
  void Show(std::shared_ptr<FullScreenAd> ad, std::function<void(const Reward&)> onReward);
  void Dismiss(FullScreenAd& ad);  // destroyed while showing: down without events
  void RegisterBanner(const std::shared_ptr<BannerView>& view);
  void LoadBanner(BannerView& view);
  void BannerShown(const BannerView& view, bool shown);
  void UnregisterBanner(const BannerView& view);

 private:
  struct Pending {
    double dueAt = 0.0;
    uint64_t order = 0;
    std::function<void()> run;
  };
  void Raise(std::function<void()> event);
  void Later(double delay, std::function<void()> run);
  void RunDue();
  void AdvanceCard();
  void FinishCard(bool early);
  void Record(std::string_view event, std::string_view format, const std::string& adUnitId,
              const nlohmann::json& fields);
  void Record(std::string_view event, AdFormat format, const std::string& adUnitId);
  bool Served(AdFormat format, bool test);
  bool Fails(AdFormat format, bool test);

  AdsSettings settings_;
  AdsSettings::Mode mode_;
  Rng rng_;
  bool raiseOnMainThread_ = false;
  bool initStarted_ = false;
  bool initialized_ = false;
  bool initFailed_ = false;
  std::vector<std::function<void(std::optional<InitializationStatus>)>> initWaiters_;
  std::vector<Pending> timers_;
  std::vector<std::function<void()>> events_;
  std::vector<std::function<void()>> delivering_;
  std::optional<ShowingCard> showing_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::vector<std::string> logLines_;
  std::ofstream logFile_;
  uint64_t nextTimer_ = 0;
  std::unique_ptr<class AdOverlay> overlay_;
};

// Kept beside the class so the overlay can walk the views each frame without a list of its own.
template <class Visit>
void AdNetwork::ForEachVisibleBanner(Visit visit) const {
  for (const auto& entry : banners_) {
    if (auto view = entry.lock(); view && view->IsVisible()) visit(*view);
  }
}

}  // namespace wh::ads
