/*
 * Registers one initializer after a delay, then has the SDK check its dependencies and opens event
 * sending only if they are available. From then on collection is set from the consent SDK's
 * answer. The static calls go through the registered instance, so before registration, or after a
 * failed check, they do nothing.
 */
#include "services/AnalyticsInitializer.h"

#include "platform/core/Engine.h"
#include "platform/sdk/ConsentSdk.h"

namespace wh {

void AnalyticsInitializer::Awake() {
  Invoke([this] { StartAnalytics(); }, kRegistrationDelay);
}

void AnalyticsInitializer::OnDestroy() {
  *alive_ = false;
  // A duplicate being destroyed must not clear the registration of the surviving instance.
  if (instance_ == this) instance_ = nullptr;
}

void AnalyticsInitializer::StartAnalytics() {
  if (instance_ && instance_ != this) {
    Engine::Current().Destroy(gameObject);
    return;
  }
  instance_ = this;
  // Only a root object is marked to persist; under a parent, its lifetime follows that parent.
  if (!transform->Parent()) Engine::Current().DontDestroyOnLoad(gameObject);
  std::weak_ptr<bool> alive = alive_;
  AnalyticsSdk::Get().CheckAndFixDependenciesAsync(
      [this, alive](AnalyticsSdk::DependencyStatus status) {
        if (auto live = alive.lock(); live && *live) DependenciesChecked(status);
      });
}

void AnalyticsInitializer::DependenciesChecked(AnalyticsSdk::DependencyStatus status) {
  if (status != AnalyticsSdk::DependencyStatus::Available) {
    analyticsInitialized = false;
    return;
  }
  AnalyticsSdk& sdk = AnalyticsSdk::Get();
  sdk.SetAnalyticsCollectionEnabled(true);
  app = sdk.DefaultInstance();
  // Must be set before FollowConsent, which returns early without it.
  analyticsInitialized = true;
  FollowConsent();
}

void AnalyticsInitializer::FollowConsent() {
  if (!instance_ || !instance_->analyticsInitialized) return;
  // The consent SDK reads the stored choice when first asked, in scenes without a consent flow too.
  AnalyticsSdk::Get().SetAnalyticsCollectionEnabled(consent::ConsentSdk::Get().AnalyticsAllowed());
}

void AnalyticsInitializer::LogEventIfReady(std::string_view name) {
  if (instance_ && instance_->analyticsInitialized) AnalyticsSdk::Get().LogEvent(name);
}

}  // namespace wh
