// Local stand-in for the analytics SDK: an asynchronous dependency check, the collection switch,
// the default application object and event logging by name. Each event is kept in order for
// tests and the console and, when the engine keeps its progress on disk, written as a JSON line
// to analytics.jsonl in the data directory (rotated at 1 MB, one previous file kept). Nothing
// leaves the machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace wh {

class Console;

class AnalyticsSdk : public EngineSystem {
 public:
  enum class DependencyStatus { Available, UnavailableOther };
  // The SDK's default application object.
  struct App {
    std::string name = "[DEFAULT]";
  };
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kPreviousFileName = "analytics.1.jsonl";
  // The log moves to the previous file before a line would take it past this size.
  static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;

  // The current engine's SDK, made on first use.
  static AnalyticsSdk& Get();
  static AnalyticsSdk* Find();

  // `logFile` empty: events are kept in memory only.
  explicit AnalyticsSdk(std::filesystem::path logFile);
  ~AnalyticsSdk() override;

  int Order() const override { return -50; }
  // Hands a finished dependency check to its continuation.
  void BeginFrame() override;

  // Probes on a worker thread that the SDK can work (its log can be written); `onComplete`
  // runs on the main thread at the start of the next frame.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);
  // Tests set what every later check reports instead of probing.
  void SetDependencyStatus(DependencyStatus status) { forcedStatus_ = status; }

  void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
  bool CollectionEnabled() const { return collectionEnabled_; }
  App* DefaultInstance() { return &app_; }

  // Bare event names only; ignored while collection is off.
  void LogEvent(std::string_view name);
  const std::vector<std::string>& Events() const { return events_; }
  void Clear() { events_.clear(); }
  const std::filesystem::path& LogFile() const { return logFile_; }

  // "analytics.events" and "analytics.expect-file EVENT...".
  static void RegisterConsoleCommands(Console& console);

 private:
  void Write(std::string_view name);
  bool OpenLog();
  void Rotate();

  std::filesystem::path logFile_;
  std::optional<DependencyStatus> forcedStatus_;
  bool collectionEnabled_ = false;
  App app_;
  std::vector<std::string> events_;
  std::future<DependencyStatus> check_;
  std::function<void(DependencyStatus)> onCheck_;
  std::ofstream out_;
  std::uintmax_t written_ = 0;
  bool writeFailed_ = false;
};

}  // namespace wh
