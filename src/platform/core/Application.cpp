// Application services. URLs are opened by spawning the opener directly (never a shell), and a
// detached waiter reaps it so that no zombie stays behind.
#include "platform/core/Application.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/UrlCheck.h"

extern char** environ;

namespace wh {
namespace {

const std::vector<std::string> kDefaultUrlOpener = {"xdg-open"};

// Starts argv[0] (looked up on PATH) with stdin from /dev/null and a clean signal mask.
// Returns 0 or an errno value.
int Spawn(const std::vector<std::string>& args, pid_t* pid) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t noSignals;
  sigemptyset(&noSignals);
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

  int rc = posix_spawnp(pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

int PhysicalMemoryMB() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// The kB figure of the "MemTotal:" line, if the text has one.
std::optional<long long> MemTotalKB(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) {
    std::string_view rest(line);
    if (!rest.starts_with("MemTotal:")) continue;
    rest.remove_prefix(std::strlen("MemTotal:"));
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    long long kb = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), kb);
    if (ec != std::errc() || kb <= 0 || std::string_view(end, rest.data() + rest.size()) != " kB") {
      return std::nullopt;
    }
    return kb;
  }
  return std::nullopt;
}

}  // namespace

Application::Application() : urlOpener_(kDefaultUrlOpener) {}

bool Application::IsOpenableUrl(std::string_view url, std::string* reason) {
  return UrlCheck::IsOpenable(url, reason);
}

bool Application::OpenURL(std::string_view url) {
  std::string reason;
  if (!IsOpenableUrl(url, &reason)) {
    // A refused link may be huge; the log shows its start.
    const std::string shown = UrlCheck::LoggablePrefix(url);
    const std::string cut = shown.size() < url.size() ? fmt::format(" (the first {} of {} bytes)",
                                                                    shown.size(), url.size())
                                                      : "";
    Log::Warning("Refused to open URL {:?}{}: {}", shown, cut, reason);
    return false;
  }
  openedUrls_.emplace_back(url);
  if (!urlOpeningEnabled_) {
    Log::Info("URL opening is off; not opening {}", url);
    return true;
  }

  std::vector<std::string> args = urlOpener_;
  args.emplace_back(url);
  pid_t pid = 0;
  if (int rc = Spawn(args, &pid); rc != 0) {
    Log::Warning("Cannot open URL {}: starting {:?} failed: {}", url, args.front(),
                 std::strerror(rc));
    return false;
  }
  // The opener may run for as long as it likes; a detached waiter reaps it when it ends.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
  }).detach();
  return true;
}

void Application::SetUrlOpener(std::vector<std::string> argvPrefix) {
  if (argvPrefix.empty() || argvPrefix.front().empty()) {
    Log::Warning("An empty URL opener was given; using {:?}", kDefaultUrlOpener.front());
    urlOpener_ = kDefaultUrlOpener;
    return;
  }
  urlOpener_ = std::move(argvPrefix);
}

int Application::SystemMemorySizeMB() const {
  if (!memorySizeMB_) memorySizeMB_ = ReadSystemMemorySizeMB("/proc/meminfo");
  return *memorySizeMB_;
}

int Application::ReadSystemMemorySizeMB(const std::filesystem::path& meminfoFile) {
  std::ifstream in(meminfoFile);
  if (std::optional<long long> kb = MemTotalKB(in)) return static_cast<int>(*kb / 1024);
  int fallback = PhysicalMemoryMB();
  Log::Warning("Cannot read MemTotal from {}; using the physical page count ({} MB)",
               meminfoFile.string(), fallback);
  return fallback;
}

void Application::SetSleepTimeout(int timeout) {
  if (timeout < 0 && timeout != kNeverSleep && timeout != kSystemSetting) {
    Log::Warning("Screen sleep timeout {} is neither seconds nor a known setting; keeping {}",
                 timeout, sleepTimeout_);
    return;
  }
  sleepTimeout_ = timeout;
}

int Application::AddPauseListener(std::function<void(bool paused)> listener) {
  int id = nextPauseListenerId_++;
  pauseListeners_.emplace(id, std::move(listener));
  return id;
}

void Application::RemovePauseListener(int id) {
  pauseListeners_.erase(id);
}

void Application::NotifyPause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Listeners may add or remove listeners while being called; walk a copy of the ids.
  std::vector<int> ids;
  ids.reserve(pauseListeners_.size());
  for (const auto& [id, listener] : pauseListeners_) ids.push_back(id);
  for (int id : ids) {
    if (paused_ != paused) return;  // a listener changed the state again; that call told the rest
    auto it = pauseListeners_.find(id);
    if (it != pauseListeners_.end()) it->second(paused);
  }
}

}  // namespace wh
