/*
 * Simulates an ad service on the engine's clock. A request is checked, its outcome is drawn from a
 * private random stream at once, and the result waits as a timer until its latency has passed.
 * BeginFrame runs due timers, then moves the showing card on, then delivers queued events, so a
 * result that comes due can reach its handler within the same frame. One optional card holds all
 * full-screen state, while banners are held weakly and belong to their callers. Every decision
 * passes through Record, which feeds the log, the file and the in-memory lines.
 */
#include "platform/sdk/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/HouseAds.h"

namespace wh::ads {
namespace {

using nlohmann::json;

// A function-local static is built on first use, so options can be set before any network or
// engine exists.
AdRunOptions& RunOptionsStorage() {
  static AdRunOptions options;
  return options;
}

// The network's own stream, so that ad decisions never shift the game's random numbers.
constexpr uint64_t kAdStream = 0xAD5;

// Seconds to the millisecond: float settings would otherwise print as 0.20000000298.
double Seconds(double value) {
  // Example: 0.2f widens to 0.20000000298, times 1000 rounds to 200, and dividing gives the double
  // that prints as 0.2.
  return std::round(value * 1000.0) / 1000.0;
}

// Gives refusals, failed loads and failed shows the same two keys in the log.
json ErrorFields(const AdError& error) {
  return {{"code", error.code}, {"message", error.message}};
}

}  // namespace

// The constructor reads these through its default argument, so a network that already exists keeps
// the mode and log file it started with.
void AdNetwork::SetRunOptions(RunOptions options) {
  RunOptionsStorage() = std::move(options);
}
const AdNetwork::RunOptions& AdNetwork::GetRunOptions() {
  return RunOptionsStorage();
}

// Creates the network on the first call and hands it to the engine, which owns it from then on.
// The engine's seed goes in here, so equal seeds and equal request orders repeat the same
// decisions.
AdNetwork& AdNetwork::Get() {
  Engine& engine = Engine::Current();
  if (auto* network = engine.GetSystem<AdNetwork>()) return *network;
  AdsSettings settings = AdsSettings::Load(engine.Resources());
  auto network = std::make_unique<AdNetwork>(std::move(settings), engine.Options().seed);
  return engine.AddSystem(std::move(network));
}

// Unlike Get, this never creates a network and accepts that no engine is current, returning null
// in both cases.
AdNetwork* AdNetwork::Find() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<AdNetwork>() : nullptr;
}

AdNetwork::AdNetwork(AdsSettings settings, uint64_t seed, RunOptions options)
    : settings_(std::move(settings)), mode_(options.mode) {
  // The mode adjusts the settings before any request reads a rate or a latency from them.
  settings_.Apply(mode_);
  rng_.Seed(seed, kAdStream);
  if (!options.logFile.empty()) {
    // Truncating means the file holds one run only. If opening fails, the stream stays in its
    // failed state and Record skips it, while the log and the in-memory lines carry on.
    logFile_.open(options.logFile, std::ios::out | std::ios::trunc);
    if (!logFile_) Log::Error("Ads: cannot write the ads log {:?}", options.logFile.string());
  }
  overlay_ = std::make_unique<AdOverlay>(*this);
}

// Defaulted here rather than in the header because destroying the overlay pointer needs the
// complete AdOverlay type, which the header only forward declares.
AdNetwork::~AdNetwork() = default;

// Unscaled time keeps latencies and countdowns running while the game is paused or slowed. With no
// current engine the time reads 0.
double AdNetwork::Now() const {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetClock().UnscaledTime() : 0.0;
}

// ------------------------------------------------------------------ frame

void AdNetwork::BeginFrame() {
  // Timers go first because they may raise events, which the delivery below then picks up without
  // waiting another frame.
  RunDue();
  AdvanceCard();
  if (events_.empty()) return;
  // Events raised while these run wait for the next frame, so a handler that loads or shows
  // again never re-enters itself.
  delivering_.swap(events_);
  // Handlers can append to events_ while this loop runs, since it walks the other vector. Swapping
  // the two also lets both keep their capacity.
  for (auto& event : delivering_) event();
  delivering_.clear();
}

void AdNetwork::LateFrame() {
  overlay_->Sync();
}

// Either queues the event for BeginFrame or runs it inside the caller. In the second case a
// handler can call back into the network before the caller returns, which is why Show and
// FinishCard update showing_ before they raise.
void AdNetwork::Raise(std::function<void()> event) {
  if (raiseOnMainThread_) {
    events_.push_back(std::move(event));
  } else {
    event();
  }
}

void AdNetwork::Later(double delay, std::function<void()> run) {
  // The running number breaks ties between timers due at the same instant, so they fire in the
  // order they were set.
  timers_.push_back({Now() + delay, nextTimer_++, std::move(run)});
}

// Takes the due timers out of the list before running them, because a callback may call Later and
// grow timers_. A timer added that way waits for the next frame even with zero delay.
void AdNetwork::RunDue() {
  const double now = Now();
  if (std::none_of(timers_.begin(), timers_.end(),
                   [now](const Pending& p) { return p.dueAt <= now; })) {
    return;
  }
  std::vector<Pending> due;
  // Timers still waiting move to the front and keep their order, so everything from split onwards
  // is due.
  auto split = std::stable_partition(timers_.begin(), timers_.end(),
                                     [now](const Pending& p) { return p.dueAt > now; });
  std::move(split, timers_.end(), std::back_inserter(due));
  timers_.erase(split, timers_.end());
  // After a long frame several timers can be due together. With timers due at 2.0 and 1.5, the 1.5
  // one runs first even if it was set later.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
  });
  for (Pending& pending : due) pending.run();
}

// ------------------------------------------------------------------ decisions

bool AdNetwork::Served(AdFormat format, bool test) {
  // Off comes before the test flag, so even test units get no fill in that mode.
  if (mode_ == AdsSettings::Mode::Off) return false;
  // Always draw, so one request's outcome never changes which numbers the next one gets.
  const float draw = rng_.Value();
  // With a fill rate of 0.8, a draw of 0.35 fills and a draw of 0.9 does not. Test units fill
  // whatever the draw.
  return test || draw < settings_.Of(format).fillRate;
}

// Draws before looking at the test flag, so test and ordinary units use up the same amount of the
// random stream.
bool AdNetwork::Fails(AdFormat format, bool test) {
  const float draw = rng_.Value();
  return !test && draw < settings_.Of(format).failureRate;
}

// Calls made while initialization is pending join one list and share one timer. After success a
// call is answered with the ready status at once, without latency or a log line.
void AdNetwork::Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete) {
  if (initialized_) {
    Raise([onComplete, status = InitializationStatus{
                           {{"WheelhavenHouseAds", InitializationStatus::AdapterState::Ready}}}] {
      if (onComplete) onComplete(status);
    });
    return;
  }
  initWaiters_.push_back(std::move(onComplete));
  if (initStarted_) return;
  initStarted_ = true;
  Record("initialize", "sdk", "", {{"latency", Seconds(settings_.initializationLatency)}});
  Later(settings_.initializationLatency, [this] {
    // Cleared on both outcomes, so after a failure the next call starts a new attempt.
    initStarted_ = false;
    std::optional<InitializationStatus> status;
    if (settings_.initializationFails) {
      Record("initialization failed", "sdk", "", json::object());
    } else {
      initialized_ = true;
      status =
          InitializationStatus{{{"WheelhavenHouseAds", InitializationStatus::AdapterState::Ready}}};
      Record("initialized", "sdk", "", json::object());
    }
    // The list is emptied before any waiter is raised, so a waiter that runs at once and calls
    // Initialize again does not change the list being walked.
    auto waiters = std::move(initWaiters_);
    initWaiters_.clear();
    for (auto& waiter : waiters) {
      Raise([waiter, status] {
        if (waiter) waiter(status);
      });
    }
  });
}

// Delivers either an ad or an error, never both. Refusals skip the latency and the random draws;
// accepted requests settle their outcome now and only announce it later.
void AdNetwork::RequestFullScreen(AdFormat format, const std::string& adUnitId,
                                  FullScreenMaker make, FullScreenDelivery deliver) {
  const bool test = adUnitId == settings_.TestUnit(format);
  std::optional<AdError> refusal;
  if (adUnitId.empty()) {
    refusal = AdError{AdError::kInvalidRequest, "Invalid request: the ad unit id is empty"};
  } else if (!initialized_) {
    refusal = AdError{AdError::kInternalError, "The ads SDK has not been initialized"};
  }
  if (refusal) {
    Record("failed to load", AdFormatName(format), adUnitId, ErrorFields(*refusal));
    Raise([deliver, error = *refusal] { deliver(nullptr, error); });
    return;
  }
  // Fill and creative are drawn at request time, so the random sequence follows the order of
  // requests and not the order in which timers fire. The creative is drawn even without a fill, to
  // keep the sequence in step.
  const bool served = Served(format, test);
  const int creative = HouseAds::Pick(rng_);
  const double latency = settings_.Of(format).latency;
  Record(
      "request", AdFormatName(format), adUnitId,
      {{"decision", served ? "fill" : "no fill"}, {"latency", Seconds(latency)}, {"test", test}});
  Later(latency, [this, format, adUnitId, served, creative, test, make, deliver] {
    if (!served) {
      AdError error{AdError::kNoFill, "No fill: the network had no ad for this request"};
      Record("failed to load", AdFormatName(format), adUnitId, ErrorFields(error));
      Raise([deliver, error] { deliver(nullptr, error); });
      return;
    }
    const double now = Now();
    // Expiry counts from loading, not from the request: asked at 10 s with 0.5 s latency and a
    // 3600 s expiry, the ad lasts until 3610.5 s. The maker is called only for a fill.
    auto ad = make({now, now + settings_.Of(format).expiry, creative, test});
    Record("loaded", AdFormatName(format), adUnitId, {{"creative", HouseAds::At(creative).title}});
    Raise([deliver, ad] { deliver(ad, std::nullopt); });
  });
}

// ------------------------------------------------------------------ the card on screen

void AdNetwork::Show(std::shared_ptr<FullScreenAd> ad,
                     std::function<void(const Reward&)> onReward) {
  // A destroyed ad is ignored without an event or a log line.
  if (ad->IsDestroyed()) return;
  const AdFormat format = ad->Format();
  std::optional<AdError> error;
  // The first matching reason wins. The random failure comes last, so a show refused for another
  // reason draws no number.
  if (ad->WasShown()) {
    error = AdError{AdError::kAlreadyShown, "The ad has already been shown"};
  } else if (Now() >= ad->ServedAs().expiresAt) {
    error = AdError{AdError::kExpired, "The ad has expired"};
  } else if (showing_) {
    error = AdError{AdError::kAnotherAdShowing, "Another full-screen ad is showing"};
  } else if (Fails(format, ad->ServedAs().test)) {
    error = AdError{AdError::kInternalError, "The ad could not be presented"};
  }
  if (error) {
    // A failed presentation uses the ad up. One refused because another card is showing stays
    // unshown and can be tried again.
    ad->shown_ = ad->shown_ || error->code == AdError::kInternalError;
    Record("failed to show", AdFormatName(format), ad->AdUnitId(), ErrorFields(*error));
    Raise([ad, error = *error] {
      if (!ad->IsDestroyed() && ad->onAdFullScreenContentFailed) {
        ad->onAdFullScreenContentFailed(error);
      }
    });
    return;
  }
  ad->shown_ = true;
  const double now = Now();
  const bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
  // The card shares ownership of the ad, so it survives on screen even if the caller lets go of
  // it.
  showing_ = ShowingCard{
      ad, std::move(onReward), now, now + settings_.Of(format).closeAfter, 0, rewarded, false};
  Record("opened", AdFormatName(format), ad->AdUnitId(),
         {{"creative", HouseAds::At(ad->ServedAs().creative).title},
          {"closeAfter", Seconds(settings_.Of(format).closeAfter)}});
  Raise([ad] {
    if (!ad->IsDestroyed() && ad->onAdFullScreenContentOpened) ad->onAdFullScreenContentOpened();
  });
}

void AdNetwork::Dismiss(FullScreenAd& ad) {
  // Compares identity, so destroying an ad that is not the one showing leaves the current card
  // alone.
  if (!showing_ || showing_->ad.get() != &ad) return;
  Record("dismissed", AdFormatName(ad.Format()), ad.AdUnitId(), json::object());
  showing_.reset();
}

bool AdNetwork::CloseButtonShown() const {
  return showing_ && Now() >= showing_->closableAt;
}

double AdNetwork::CountdownLeft() const {
  if (!showing_ || !showing_->rewarded || showing_->rewardPaid) return 0.0;
  return std::max(0.0, showing_->closableAt - Now());
}

bool AdNetwork::CloseShowing(bool early) {
  if (!showing_) return false;
  if (!early && !CloseButtonShown()) return false;
  // The button's state decides what is recorded, not the argument: with the button due at 15 s, a
  // skip at 10 s is early, but one at 16 s counts as a normal close.
  FinishCard(!CloseButtonShown());
  return true;
}

// Pays a rewarded card once it is due. In the normal case the card then stays up until it is
// closed; in Instant mode it also closes itself.
void AdNetwork::AdvanceCard() {
  if (!showing_) return;
  ShowingCard& card = *showing_;
  const bool instant = mode_ == AdsSettings::Mode::Instant;
  // Instant mode counts frames instead of seconds: the first pass raises framesShown from 0 to 1,
  // and the second finds the card due.
  const bool due = instant ? card.framesShown >= 1 : Now() >= card.closableAt;
  if (card.rewarded && !card.rewardPaid && due) {
    // Set before the reward is raised, so it is paid once and FinishCard can log it.
    card.rewardPaid = true;
    Reward reward = settings_.reward;
    Record("reward", AdFormatName(card.ad->Format()), card.ad->AdUnitId(),
           {{"type", reward.type}, {"amount", reward.amount}});
    Raise([onReward = card.onReward, ad = card.ad, reward] {
      if (!ad->IsDestroyed() && onReward) onReward(reward);
    });
  }
  if (instant && due) {
    FinishCard(false);
    return;
  }
  ++card.framesShown;
}

// Needs a showing card. Everything required is copied out before the reset, and the slot is free
// before the closed event, so its handler can show the next ad.
void AdNetwork::FinishCard(bool early) {
  std::shared_ptr<FullScreenAd> ad = showing_->ad;
  const bool paid = showing_->rewardPaid;
  const double watched = Now() - showing_->openedAt;
  showing_.reset();
  json fields = {{"early", early}, {"watched", Seconds(watched)}};
  if (ad->Format() == AdFormat::Rewarded || ad->Format() == AdFormat::RewardedInterstitial) {
    fields["rewarded"] = paid;
  }
  Record("closed", AdFormatName(ad->Format()), ad->AdUnitId(), fields);
  Raise([ad] {
    if (!ad->IsDestroyed() && ad->onAdFullScreenContentClosed) ad->onAdFullScreenContentClosed();
  });
}

// ------------------------------------------------------------------ banners

void AdNetwork::RegisterBanner(const std::shared_ptr<BannerView>& view) {
  banners_.push_back(view);
  Record("banner created", "banner", view->AdUnitId(),
         {{"position", AdPositionName(view->Position())},
          {"width", view->Size().width},
          {"height", view->Size().height},
          {"adaptive", view->Size().adaptive}});
}

void AdNetwork::UnregisterBanner(const BannerView& view) {
  // Expired entries are swept out in the same pass.
  std::erase_if(banners_, [&view](const std::weak_ptr<BannerView>& entry) {
    auto live = entry.lock();
    return !live || live.get() == &view;
  });
}

void AdNetwork::LoadBanner(BannerView& view) {
  const std::string& unit = view.AdUnitId();
  std::optional<AdError> refusal;
  if (unit.empty()) {
    refusal = AdError{AdError::kInvalidRequest, "Invalid request: the ad unit id is empty"};
  } else if (!initialized_) {
    refusal = AdError{AdError::kInternalError, "The ads SDK has not been initialized"};
  }
  // Timers and events hold the view weakly, so a pending load neither keeps it alive nor touches
  // it after it is gone. The view must already be owned by a shared_ptr.
  std::weak_ptr<BannerView> weak = view.weak_from_this();
  auto fail = [this, weak](const AdError& error) {
    auto live = weak.lock();
    if (!live || live->IsDestroyed()) return;
    // A failed reload also clears the loaded state left by an earlier success.
    live->loaded_ = false;
    Record("failed to load", "banner", live->AdUnitId(), ErrorFields(error));
    Raise([weak, error] {
      auto view = weak.lock();
      if (view && !view->IsDestroyed() && view->onBannerAdLoadFailed) {
        view->onBannerAdLoadFailed(error);
      }
    });
  };
  if (refusal) {
    fail(*refusal);
    return;
  }
  const bool test = unit == settings_.TestUnit(AdFormat::Banner);
  const bool served = Served(AdFormat::Banner, test);
  // All three draws happen even when the first already means no fill, so each accepted banner load
  // takes the same steps through the stream. No fill takes precedence over a network error.
  const bool fails = Fails(AdFormat::Banner, test);
  const int creative = HouseAds::Pick(rng_);
  const double latency = settings_.Of(AdFormat::Banner).latency;
  Record("request", "banner", unit,
         {{"decision", !served ? "no fill"
                       : fails ? "network error"
                               : "fill"},
          {"latency", Seconds(latency)},
          {"test", test}});
  Later(latency, [this, weak, served, fails, creative, test, fail] {
    if (!served) return fail({AdError::kNoFill, "No fill: the network had no ad for this request"});
    if (fails) return fail({AdError::kNetworkError, "Network error while loading the banner"});
    auto live = weak.lock();
    if (!live || live->IsDestroyed()) return;
    live->loaded_ = true;
    live->creative_ = creative;
    live->test_ = test;
    Record("loaded", "banner", live->AdUnitId(),
           {{"creative", HouseAds::At(creative).title}, {"visible", live->IsVisible()}});
    Raise([weak] {
      auto view = weak.lock();
      if (view && !view->IsDestroyed() && view->onBannerAdLoaded) view->onBannerAdLoaded();
    });
  });
}

void AdNetwork::BannerShown(const BannerView& view, bool shown) {
  Record(shown ? "banner shown" : "banner hidden", "banner", view.AdUnitId(),
         {{"position", AdPositionName(view.Position())}, {"loaded", view.IsLoaded()}});
}

std::vector<const BannerView*> AdNetwork::VisibleBanners() const {
  std::vector<const BannerView*> visible;
  for (const auto& entry : banners_) {
    auto view = entry.lock();
    if (view && view->IsVisible()) visible.push_back(view.get());
  }
  return visible;
}

// At 1920x1080 the scale is 1 and the density 1.5; at 1280x720 the scale is 2/3 and the density 1.
// The lower bound of one pixel keeps the density above zero, since BannerPixels divides by it.
float AdNetwork::Density(float screenWidth, float screenHeight) {
  // One unit is 1.5 canvas units of a 1920x1080 canvas that matches width and height alike,
  // which is how the screens size the clear areas they keep for banners.
  const float scale =
      std::sqrt(std::max(screenWidth, 1.0f) / 1920.0f * std::max(screenHeight, 1.0f) / 1080.0f);
  return 1.5f * scale;
}

AdNetwork::PixelSize AdNetwork::BannerPixels(AdSize size, float screenWidth, float screenHeight) {
  const float density = Density(screenWidth, screenHeight);
  if (!size.adaptive) return {size.width * density, size.height * density};
  const float widthUnits =
      size.width == AdSize::kFullWidth ? screenWidth / density : static_cast<float>(size.width);
  // Anchored adaptive: about an eighth of the width, 50 to 90 units, and never more than
  // 15 % of the screen's height.
  float heightUnits = std::clamp(std::round(widthUnits / 8.0f), 50.0f, 90.0f);
  // At 2160x540 the density is 1.125, so 15 % of the height is 81 pixels or 72 units, which cuts
  // the 90 from the clamp. The inner 50 keeps the minimum height on very flat screens.
  heightUnits = std::min(heightUnits, std::max(50.0f, 0.15f * screenHeight / density));
  return {widthUnits * density, heightUnits * density};
}

// ------------------------------------------------------------------ log

void AdNetwork::Record(std::string_view event, AdFormat format, const std::string& adUnitId) {
  Record(event, AdFormatName(format), adUnitId, json::object());
}

void AdNetwork::Record(std::string_view event, std::string_view format, const std::string& adUnitId,
                       const json& fields) {
  json line = {{"t", Seconds(Now())}, {"event", event}, {"format", format}};
  if (!adUnitId.empty()) line["unit"] = adUnitId;
  // Copied after the common keys, so a field with the same name replaces the common value.
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  // Invalid UTF-8 in an ad unit id or title is replaced instead of making dump throw.
  std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
  Log::Info("Ads: {} {} {}", event, format, fields.empty() ? adUnitId : text);
  // Flushed line by line, so the file is complete up to the last event if the run ends abruptly.
  if (logFile_) logFile_ << text << '\n' << std::flush;
  logLines_.push_back(std::move(text));
}

}  // namespace wh::ads
