// Log lines go to standard error and to every attached sink, in the order written.
#include "platform/core/Log.h"

#include <cstdio>
#include <map>

namespace wh {
namespace {

// Holds the sinks and console settings that all log calls share, and sends each line first to
// standard error and then to the sinks. Ids only rise and the map is sorted by id, so sinks run in
// the order they were added. The console settings do not affect the sinks. LogCapture is itself a
// sink, attached from its constructor to its destructor.
struct LogState {
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
};

LogState& State() {
  // Built on first use, so constructors of static objects elsewhere can already log.
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  // The copy also supplies the terminating zero that %s needs and a string_view may lack.
  LogLine line{level, std::string(text)};
  if (state.consoleEnabled && level >= state.consoleLevel) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.text.c_str());
  }
  // A sink may remove itself while being called; iterate over a copy of the ids.
  std::vector<int> ids;
  ids.reserve(state.sinks.size());
  for (auto& [id, sink] : state.sinks) ids.push_back(id);
  for (int id : ids) {
    auto it = state.sinks.find(id);
    // Looking the id up again skips a sink removed by an earlier one. A sink added meanwhile has
    // no entry in ids and does not get this line.
    if (it != state.sinks.end()) it->second(line);
  }
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  int id = state.nextId++;
  state.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  State().sinks.erase(id);
}
void Log::SetConsoleLevel(LogLevel level) {
  State().consoleLevel = level;
}
void Log::SetConsoleEnabled(bool enabled) {
  State().consoleEnabled = enabled;
}

LogCapture::LogCapture() {
  // The sink holds this object's address, so the object must not be copied or moved and must
  // detach when destroyed.
  sinkId_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
}

bool LogCapture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const LogLine& line : lines_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(std::string_view fragment) const {
  int count = 0;
  for (const LogLine& line : lines_) {
    // Counts matching lines, not occurrences: a line with the fragment twice adds one, and an
    // empty fragment matches every line.
    if (line.text.find(fragment) != std::string::npos) ++count;
  }
  return count;
}

}  // namespace wh
