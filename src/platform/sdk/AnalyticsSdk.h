// Local stand-in for the analytics SDK: a dependency check, the collection switch and event
// logging by name. Events are kept in order (and logged) so tests and the console can read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wh {

class AnalyticsSdk {
 public:
  enum class DependencyStatus { Available, UnavailableOther };

  static AnalyticsSdk& Get();

  // What the dependency check reports; tests set it to exercise the failure path.
  DependencyStatus CheckDependencies() const { return dependencyStatus_; }
  void SetDependencyStatus(DependencyStatus status) { dependencyStatus_ = status; }

  void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
  bool CollectionEnabled() const { return collectionEnabled_; }

  // Bare event names only; ignored while collection is off.
  void LogEvent(std::string_view name);
  const std::vector<std::string>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  DependencyStatus dependencyStatus_ = DependencyStatus::Available;
  bool collectionEnabled_ = false;
  std::vector<std::string> events_;
};

}  // namespace wh
