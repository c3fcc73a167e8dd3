// The application as the game sees it: quitting, opening a web or mail link, network
// reachability, memory size, screen sleep and pause/resume when the window loses focus.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

class Application {
 public:
  // Screen sleep timeouts besides a number of seconds.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  Application();

  void Quit() { quitRequested_ = true; }
  bool IsQuitRequested() const { return quitRequested_; }

  // Opens an http, https or mailto link in the desktop's handler, without a shell: the opener
  // program is started directly with the URL as one argument, and not waited for. Any other
  // URL is refused with a warning. Returns whether the URL was accepted and handed on.
  bool OpenURL(std::string_view url);
  // The check OpenURL applies (UrlCheck); on refusal `reason` says why.
  static bool IsOpenableUrl(std::string_view url, std::string* reason = nullptr);
  // The program (and leading arguments) that opens a URL; "xdg-open" by default.
  void SetUrlOpener(std::vector<std::string> argvPrefix);
  // When off (headless runs, tests), accepted URLs are only recorded, not opened.
  void SetUrlOpeningEnabled(bool enabled) { urlOpeningEnabled_ = enabled; }
  bool IsUrlOpeningEnabled() const { return urlOpeningEnabled_; }
  // Every URL that passed the check, in order, whether or not it was opened.
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

  NetworkReachability InternetReachability() const { return reachability_; }
  void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }

  // Total memory in MiB, read once from /proc/meminfo.
  int SystemMemorySizeMB() const;
  // MemTotal from a meminfo file, or the physical page count when it cannot be read (warned).
  static int ReadSystemMemorySizeMB(const std::filesystem::path& meminfoFile);

  // Seconds of inactivity before the screen sleeps, or kNeverSleep / kSystemSetting.
  int SleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int timeout);

  // Listeners hear of every change between paused and running; the id removes one again.
  int AddPauseListener(std::function<void(bool paused)> listener);
  void RemovePauseListener(int id);
  // Called by the window front end on focus loss (true) and gain (false); a repeat of the
  // current state is not passed on.
  void NotifyPause(bool paused);
  bool IsPaused() const { return paused_; }

 private:
  bool quitRequested_ = false;
  std::vector<std::string> urlOpener_;
  bool urlOpeningEnabled_ = true;
  std::vector<std::string> openedUrls_;
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  mutable std::optional<int> memorySizeMB_;
  int sleepTimeout_ = kSystemSetting;
  std::map<int, std::function<void(bool)>> pauseListeners_;
  int nextPauseListenerId_ = 1;
  bool paused_ = false;
};

}  // namespace wh
