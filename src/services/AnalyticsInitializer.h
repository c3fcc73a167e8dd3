// Starts the analytics SDK and tells the game whether events may be sent.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"

namespace wh {

class AnalyticsInitializer : public Behaviour {
 public:
  static constexpr double kRegistrationDelay = 1.5;
  static AnalyticsInitializer* Instance() { return instance_; }

  bool analyticsInitialized = false;

  // Sends a bare event name when analytics is initialised; otherwise nothing is sent.
  static void LogEventIfReady(std::string_view name);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline AnalyticsInitializer* instance_ = nullptr;
};

}  // namespace wh
