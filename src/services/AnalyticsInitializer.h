// Starts the analytics SDK and tells the game whether events may be sent. One initializer
// serves the whole run: it survives scene changes, and one made later by another scene
// destroys itself.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace wh {

class AnalyticsInitializer : public Behaviour {
 public:
  static constexpr double kRegistrationDelay = 1.5;
  static AnalyticsInitializer* Instance() { return instance_; }

  // The SDK's default application object, kept once the start succeeded.
  AnalyticsSdk::App* app = nullptr;
  bool analyticsInitialized = false;

  // Sends a bare event name when analytics is initialised; otherwise nothing is sent.
  static void LogEventIfReady(std::string_view name);
  // Collection follows the player's privacy choice; called again whenever that changes.
  static void FollowConsent();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StartAnalytics();
  void DependenciesChecked(AnalyticsSdk::DependencyStatus status);

  static inline AnalyticsInitializer* instance_ = nullptr;
  // Read by the check's continuation: it may arrive after this object is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wh
