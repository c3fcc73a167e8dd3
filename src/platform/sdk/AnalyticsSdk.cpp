#include "platform/sdk/AnalyticsSdk.h"

#include "platform/core/Log.h"

namespace wh {

AnalyticsSdk& AnalyticsSdk::Get() {
  // The SDK is process-wide on a device too; it outlives scenes and engines.
  static AnalyticsSdk sdk;
  return sdk;
}

void AnalyticsSdk::LogEvent(std::string_view name) {
  if (!collectionEnabled_) return;
  events_.emplace_back(name);
  Log::Info("Analytics event: {}", name);
}

}  // namespace wh
