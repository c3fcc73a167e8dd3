#include "services/AnalyticsInitializer.h"

#include "platform/sdk/AnalyticsSdk.h"

namespace wh {

void AnalyticsInitializer::Awake() {
  Invoke([this] { instance_ = this; }, kRegistrationDelay);
}

void AnalyticsInitializer::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void AnalyticsInitializer::LogEventIfReady(std::string_view name) {
  if (instance_ && instance_->analyticsInitialized) AnalyticsSdk::Get().LogEvent(name);
}

}  // namespace wh
