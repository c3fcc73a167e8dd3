/*
 * Records named events in memory and, when it has a log path, appends them to a file as JSON
 * lines. The first Get makes the instance and hands it to the current engine. A dependency check
 * takes two steps: a worker probes the path, then BeginFrame collects the result and calls the
 * continuation. The file is opened at the first event and moved aside when full; after a failed
 * open or write only memory is used. Collection starts switched off, and events logged until it is
 * enabled are dropped.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <fmt/chrono.h>
#include <unistd.h>  // access(): may the log be written

#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace wh {
namespace {

using nlohmann::json;

// The SDK works when its log can be written (or it keeps events in memory only). The probe
// leaves no file behind: a run that logs nothing has no log.
AnalyticsSdk::DependencyStatus Probe(const std::filesystem::path& file) {
  if (file.empty()) return AnalyticsSdk::DependencyStatus::Available;
  std::error_code ec;
  const std::filesystem::path dir = file.parent_path();
  std::filesystem::create_directories(dir, ec);
  // An existing file must itself be writable. Otherwise its directory must exist and be writable,
  // which also catches a failed create_directories, whose error is not looked at.
  const bool writable =
      std::filesystem::exists(file, ec)
          ? ::access(file.c_str(), W_OK) == 0
          : std::filesystem::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) == 0;
  return writable ? AnalyticsSdk::DependencyStatus::Available
                  : AnalyticsSdk::DependencyStatus::UnavailableOther;
}

// Makes one log line: UTC wall time, engine time rounded to milliseconds (1.23456 becomes 1.235)
// and the name. Dumping without indentation escapes line breaks in a name, so an event always
// stays on one line.
std::string Line(double t, std::string_view name) {
  const std::time_t now = std::time(nullptr);
  return json{{"time", fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", fmt::gmtime(now))},
              {"t", std::round(t * 1000.0) / 1000.0},
              {"event", name}}
             .dump() +
         '\n';
}

// The events of a JSON-lines log, in order; lines that are not events are reported.
std::vector<std::string> ReadEvents(const std::filesystem::path& file, std::string* problem) {
  std::vector<std::string> events;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // With exceptions turned off, a malformed line yields a discarded value that fails the object
    // test instead of throwing. Blank lines fail it too, and only the first bad line is described.
    json doc = json::parse(line, nullptr, false);
    if (doc.is_object() && doc.contains("event") && doc["event"].is_string()) {
      events.push_back(doc["event"].get<std::string>());
    } else if (problem->empty()) {
      *problem = fmt::format("line {} is not an event: {}", number, line);
    }
  }
  return events;
}

}  // namespace

// The log path is chosen once, when the instance is made; later changes to the engine's options
// don't move it. Without a persistent store the path stays empty.
AnalyticsSdk& AnalyticsSdk::Get() {
  Engine& engine = Engine::Current();
  if (auto* sdk = engine.GetSystem<AnalyticsSdk>()) return *sdk;
  std::filesystem::path file;
  if (engine.Options().persistentStore) {
    const auto& dir = engine.Options().dataDir;
    file = (dir.empty() ? KeyValueStore::DefaultDataDir() : dir) / kFileName;
  }
  return engine.AddSystem(std::make_unique<AnalyticsSdk>(std::move(file)));
}

// Unlike Get, never creates the instance; gives null when there is no engine or no SDK yet.
AnalyticsSdk* AnalyticsSdk::Find() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<AnalyticsSdk>() : nullptr;
}

AnalyticsSdk::AnalyticsSdk(std::filesystem::path logFile) : logFile_(std::move(logFile)) {}

// The worker must be done before the members go away.
AnalyticsSdk::~AnalyticsSdk() {
  if (check_.valid()) check_.wait();
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
  // One check at a time: an earlier worker is waited for, then its future and continuation are
  // replaced.
  if (check_.valid()) check_.wait();
  onCheck_ = std::move(onComplete);
  if (forcedStatus_) {
    // A forced status goes through an already fulfilled future, so it too arrives in BeginFrame
    // and never inside this call.
    std::promise<DependencyStatus> known;
    known.set_value(*forcedStatus_);
    check_ = known.get_future();
    return;
  }
  check_ = std::async(std::launch::async, Probe, logFile_);
}

void AnalyticsSdk::BeginFrame() {
  if (!check_.valid()) return;
  // The probe takes microseconds; waiting for it here keeps a headless run repeatable frame by
  // frame while the work itself still happens off the main thread.
  const DependencyStatus status = check_.get();
  // Moved out before the call, so a continuation may itself start another check without its new
  // callback being cleared.
  auto continuation = std::move(onCheck_);
  onCheck_ = nullptr;
  if (status != DependencyStatus::Available) {
    Log::Warning("Analytics: dependencies unavailable ({} cannot be written)", logFile_.string());
  }
  if (continuation) continuation(status);
}

void AnalyticsSdk::LogEvent(std::string_view name) {
  if (!collectionEnabled_) return;
  events_.emplace_back(name);
  Log::Info("Analytics event: {}", name);
  // Memory comes first, so a failing file never loses an event from Events(). Once a write has
  // failed the file is not tried again.
  if (!logFile_.empty() && !writeFailed_) Write(name);
}

void AnalyticsSdk::Write(std::string_view name) {
  Engine* engine = Engine::CurrentOrNull();
  const std::string line = Line(engine ? engine->GetClock().UnscaledTime() : 0.0, name);
  if (!out_.is_open() && !OpenLog()) return;
  // Rotates before the write, so the line lands whole in the new file. With 1048500 bytes written,
  // a 76-byte line just reaches the 1048576 limit and stays; a 77-byte line rotates. The check for
  // zero keeps an empty file from being rotated for one oversized line.
  if (written_ > 0 && written_ + line.size() > kRotateBytes) {
    Rotate();
    if (!out_.is_open()) return;
  }
  out_ << line;
  // Flushed for each event, so the stream state tested next reflects this write and the console
  // can read the line back.
  out_.flush();
  if (!out_) {
    writeFailed_ = true;
    Log::Error("Analytics: cannot write {:?}; events are kept in memory only", logFile_.string());
    return;
  }
  written_ += line.size();
}

bool AnalyticsSdk::OpenLog() {
  std::error_code ec;
  std::filesystem::create_directories(logFile_.parent_path(), ec);
  out_.open(logFile_, std::ios::app);
  if (!out_) {
    writeFailed_ = true;
    Log::Error("Analytics: cannot open {:?}; events are kept in memory only", logFile_.string());
    return false;
  }
  // Append mode continues the log of earlier runs, so their bytes count towards the limit as well.
  const std::uintmax_t size = std::filesystem::file_size(logFile_, ec);
  written_ = ec ? 0 : size;
  return true;
}

// Closes, renames, then opens a fresh log. If the rename fails, OpenLog picks up the old file with
// its real size, so the next event tries to rotate again.
void AnalyticsSdk::Rotate() {
  out_.close();
  std::error_code ec;
  std::filesystem::rename(logFile_, logFile_.parent_path() / kPreviousFileName, ec);
  if (ec) {
    Log::Error("Analytics: cannot rotate {:?} ({}); it grows on", logFile_.string(), ec.message());
  }
  written_ = 0;
  OpenLog();
}

void AnalyticsSdk::RegisterConsoleCommands(Console& console) {
  console.Register("analytics.events", "the events logged in this run, one a line",
                   [](const std::vector<std::string>&) -> ConsoleResult {
                     std::string out;
                     // Calls Get when the command runs, not when it is registered, so it uses the
                     // engine current at that moment.
                     for (const auto& e : Get().Events()) out += e + "\n";
                     return {true, out};
                   });
  console.Register(
      "analytics.expect-file",
      "analytics.expect-file [EVENT...]  - the data directory's analytics log holds exactly these "
      "events, in order",
      [](const std::vector<std::string>& expected) -> ConsoleResult {
        const std::filesystem::path& file = Get().LogFile();
        if (file.empty()) return {false, "analytics keeps no log file in this run"};
        std::string problem;
        std::error_code ec;
        // A missing file counts as no events, so the command without arguments passes when nothing
        // was logged. The file may also hold events from earlier runs, which the comparison
        // includes.
        const std::vector<std::string> events = std::filesystem::exists(file, ec)
                                                    ? ReadEvents(file, &problem)
                                                    : std::vector<std::string>{};
        if (!problem.empty()) return {false, fmt::format("{}: {}", file.string(), problem)};
        if (events == expected) return {true, fmt::format("{} events as expected", events.size())};
        return {false, fmt::format("{} holds [{}], expected [{}]", file.string(),
                                   fmt::join(events, ", "), fmt::join(expected, ", "))};
      });
}

}  // namespace wh
