/*
 * Checks which links Application accepts, how it hands one to an opener process, and how it
 * handles reachability, sleep timeout, pause listeners and the system memory size. The link tests
 * that need no real process switch opening off first; accepted links are then still recorded in
 * OpenedUrls, which the tests compare with what they expect. The process tests install their own
 * opener command instead. Refusals and fallbacks are observed through a LogCapture that lives just
 * around the calls under test, while the fixture keeps the console quiet.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/UrlCheck.h"
#include "support/TempDir.h"

namespace wh {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Polls `done` every 10 ms for at most `limit`; returns its last answer.
template <typename Done>
bool WaitFor(Done&& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  // The steady clock keeps the deadline unaffected by changes to the system time. The condition is
  // tested before the deadline, so `done` runs at least once even with a limit of zero.
  auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A new Application per test means that its list of opened URLs and its pause listeners start out
// empty. The console switch is static state shared by the whole process, so TearDown must turn it
// back on.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  Application app_;
};

TEST_F(ApplicationTest, OnlyWebAndMailLinksAreOpened) {
  struct Case {
    const char* url;
    bool accepted;
  };
  const Case cases[] = {
      {"https://example.com", true},
      {"http://example.com/path?q=1&r=2#top", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"HtTp://example.com", true},
      {"mailto:feedback@example.com?subject=Wheelhaven", true},
      {"MailTo:feedback@example.com", true},
      {"https://bücher.example/straße", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript://example.com/%0Aalert(1)", false},
      {"ftp://example.com", false},
      {"data:text/html,<script>", false},
      {"example.com", false},
      {"-https://example.com", false},
      {"--help", false},
      {" https://example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n", false},
      {"https://example.com/\r\nX: y", false},
      {"https://example.com/\t", false},
      {"https://example.com/\x01", false},
      {"https://example.com/\x7f", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https:example.com", false},
      {"mailto:", false},
      // Mail links carry an address, a subject and a body, nothing else (no files, no copies).
      {"mailto:feedback@example.com?subject=Wheelhaven&body=Hello%0D%0Athere", true},
      {"mailto:a@example.com?SUBJECT=Hi%20there", true},
      {"mailto:a@example.com?attach=/etc/passwd", false},
      {"mailto:a@example.com?subject=x&attach=/etc/passwd", false},
      {"mailto:a@example.com?%61ttach=/etc/passwd", false},
      {"mailto:a@example.com?cc=b@example.com", false},
      {"mailto:a@example.com?subject", false},
      {"mailto:a@example.com?subject=x&", false},
      {"mailto:?subject=x", false},
      {"mailto:a@example.com?subject=Hi%0D%0ABcc:x@example.org", false},  // a line break
      // Escapes are decoded and the bytes read as UTF-8 before looking for hidden characters.
      {"https://example.com/my%20file?q=%C3%BC", true},
      {"https://example.com/\xc2\xa0", false},  // no-break space
      {"https://example.com/%C2%A0", false},
      {"https://example.com/\xe3\x80\x80", false},  // ideographic space
      {"https://example.com/\xe2\x80\x8b", false},  // zero-width space
      {"https://exa"
       "\xe2\x80\xae"
       "mple.com",
       false},  // right-to-left override
      {"https://exa%E2%80%AEmple.com", false},
      {"https://example.com/\xe2\x81\xa6", false},     // left-to-right isolate
      {"mailto:a@example.com?body=%E2%80%8F", false},  // right-to-left mark
      {"https://example.com/%0A", false},
      {"https://example.com/%c2%85", false},        // C1 next line
      {"https://example.com/\xef\xbb\xbf", false},  // byte-order mark
      {"https://example.com/%zz", false},
      {"https://example.com/%4", false},
      {"https://example.com/%3z", false},
      {"https://example.com/%FF", false},           // not UTF-8
      {"https://example.com/%C0%AF", false},        // overlong '/'
      {"https://example.com/\xed\xa0\x80", false},  // a surrogate
  };
  // Must come before the loop: the accepted links would otherwise be handed to a real opener.
  app_.SetUrlOpeningEnabled(false);
  std::vector<std::string> expectedOpened;
  for (const Case& c : cases) {
    // A new capture per case keeps earlier refusals out of the line count. Both calls below run
    // inside it, so the single line expected for a refused link also shows that the pair does not
    // report it twice.
    LogCapture log;
    EXPECT_EQ(app_.OpenURL(c.url), c.accepted) << '"' << c.url << '"';
    EXPECT_EQ(Application::IsOpenableUrl(c.url), c.accepted) << '"' << c.url << '"';
    if (c.accepted) {
      expectedOpened.push_back(c.url);
      EXPECT_FALSE(log.Contains(LogLevel::Warning, "Refused")) << c.url;
    } else {
      // An assertion rather than an expectation, because the next line indexes the first entry.
      ASSERT_EQ(log.Lines().size(), 1u) << c.url;
      const LogLine& line = log.Lines()[0];
      EXPECT_EQ(line.level, LogLevel::Warning);
      EXPECT_NE(line.text.find("Refused to open URL"), std::string::npos) << line.text;
      // The URL is named escaped, so that it cannot break or forge log lines.
      EXPECT_EQ(line.text.find_first_of("\n\r\x01\x7f"), std::string::npos) << line.text;
      // Links made purely of printable ASCII must appear in the log unchanged, spaces included.
      // One byte outside that range, such as 0xC2, exempts the link from this comparison, since
      // its logged form is escaped.
      bool printable = true;
      for (unsigned char ch : std::string_view(c.url)) printable &= ch >= ' ' && ch < 0x7f;
      if (printable) {
        EXPECT_NE(line.text.find(c.url), std::string::npos) << line.text;
      }
    }
  }
  // The list holds the accepted links in call order and with their original spelling, capitals
  // included. IsOpenableUrl was called for the same links, so an entry added by that query would
  // show up here as a duplicate.
  EXPECT_EQ(app_.OpenedUrls(), expectedOpened);
}

TEST_F(ApplicationTest, OverLongUrlsAreRefusedAndOnlyTheirStartIsLogged) {
  app_.SetUrlOpeningEnabled(false);
  const std::string base = "https://example.com/";
  // The base is 20 bytes, so the padding brings the link to exactly kMaximumLength, the longest
  // length still accepted.
  const std::string longest = base + std::string(UrlCheck::kMaximumLength - base.size(), 'a');
  EXPECT_TRUE(app_.OpenURL(longest));
  // A megabyte, ending in a character that the log's cut must not split.
  const std::string huge = base +
                           std::string(UrlCheck::kLoggedPrefixLength - base.size() - 1, 'b') +
                           "\xc3\xbc" + std::string(1 << 20, 'c');
  // Starts after the accepted link, so the count below covers the refusal of the huge one alone.
  LogCapture log;
  EXPECT_FALSE(app_.OpenURL(huge));
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string& line = log.Lines()[0].text;
  EXPECT_LT(line.size(), 400u) << line;
  // The two-byte character starts at offset kLoggedPrefixLength - 1, so a cut at the full prefix
  // length would keep its first byte and drop the second. The cut therefore has to move back one
  // byte, and the message gives that shorter length beside the full size.
  EXPECT_NE(line.find(fmt::format("(the first {} of {} bytes)", UrlCheck::kLoggedPrefixLength - 1,
                                  huge.size())),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("more than 2048"), std::string::npos) << line;
  EXPECT_EQ(app_.OpenedUrls(), std::vector<std::string>{longest});
}

TEST_F(ApplicationTest, UrlReachesTheOpenerAsOneArgumentWithoutAShell) {
  TempDir dir;
  const fs::path script = dir / "opener.sh";
  const std::string d = dir.Path().string();
  // The script stores its process id first, then the argument count and first argument under a
  // temporary name, and renames that file last. A rename within one directory is atomic, so once
  // `arg` exists its content is complete and `pid` has been written too.
  WriteFile(script,
            "#!/bin/sh\n"
            "echo $$ > '" +
                d +
                "/pid'\n"
                "printf '%s|%s' \"$#\" \"$1\" > '" +
                d +
                "/arg.partial'\n"
                "mv '" +
                d + "/arg.partial' '" + d + "/arg'\n");
  // The script is started directly as a program, which needs the execute permission.
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  app_.SetUrlOpener({script.string()});

  // Spaces are refused outright, so the commands separate their words with ${IFS}, which a
  // shell would expand.
  const std::string url = "https://example.test/?a=1;touch${IFS}" + d + "/pwned&b=$(touch${IFS}" +
                          d + "/pwned2)`touch${IFS}" + d + "/pwned3`|touch${IFS}" + d +
                          "/pwned4'\"";
  ASSERT_TRUE(app_.OpenURL(url));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / "arg"); })) << "the opener did not run";
  EXPECT_EQ(ReadFile(dir / "arg"), "1|" + url);
  // The link tries a semicolon, `$(...)`, backticks and a pipe, each with a marker file of its
  // own, so a marker that exists tells which construct was expanded. The trailing quotes would
  // upset a command line built by simple quoting.
  for (const char* name : {"pwned", "pwned2", "pwned3", "pwned4"}) {
    EXPECT_FALSE(fs::exists(dir / name)) << name;
  }
  EXPECT_EQ(app_.OpenedUrls(), std::vector<std::string>{url});

  // The finished opener is reaped rather than left as a zombie.
  const std::string pid = ReadFile(dir / "pid").substr(0, ReadFile(dir / "pid").find('\n'));
  // With an empty id the path below would be /proc/ itself, which never disappears, and the wait
  // would fail with a misleading message.
  ASSERT_FALSE(pid.empty());
  // A zombie keeps its /proc entry until its parent waits for it, so the entry vanishing proves
  // the reaping. The loop makes no calls on the Application, so this must happen without further
  // help from the caller.
  EXPECT_TRUE(WaitFor([&] { return !fs::exists("/proc/" + pid); }, std::chrono::seconds(5)))
      << "opener " << pid << " was not reaped";
}

TEST_F(ApplicationTest, AnOpenerThatCannotStartIsReported) {
  app_.SetUrlOpener({"/nonexistent/wheelhaven-opener"});
  LogCapture log;
  // The failed start has to be known before OpenURL returns, since the result itself is false and
  // the warning is checked straight away.
  EXPECT_FALSE(app_.OpenURL("https://example.com"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "/nonexistent/wheelhaven-opener"));
}

TEST_F(ApplicationTest, ReachabilityAndSleepTimeoutAreSwitchable) {
  EXPECT_EQ(app_.InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  app_.SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(app_.InternetReachability(), NetworkReachability::NotReachable);
  app_.SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(app_.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

  EXPECT_EQ(app_.SleepTimeout(), Application::kSystemSetting);
  app_.SetSleepTimeout(Application::kNeverSleep);
  EXPECT_EQ(app_.SleepTimeout(), Application::kNeverSleep);
  app_.SetSleepTimeout(30);
  LogCapture log;
  // A negative number that is not one of the named settings is refused with a warning, and the
  // earlier 30 stays in force.
  app_.SetSleepTimeout(-7);
  EXPECT_EQ(app_.SleepTimeout(), 30);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "-7"));
}

TEST_F(ApplicationTest, PauseListenersHearEachChangeOnce) {
  std::vector<bool> first, second;
  int firstId = app_.AddPauseListener([&](bool paused) { first.push_back(paused); });
  app_.AddPauseListener([&](bool paused) { second.push_back(paused); });

  // An Application starts out running, so this repeats the current state and must reach no
  // listener.
  app_.NotifyPause(false);  // already running
  EXPECT_TRUE(first.empty());
  app_.NotifyPause(true);
  app_.NotifyPause(true);
  EXPECT_TRUE(app_.IsPaused());
  app_.NotifyPause(false);
  app_.NotifyPause(false);
  EXPECT_EQ(first, (std::vector<bool>{true, false}));

  app_.RemovePauseListener(firstId);
  // After the removal only the second listener hears this change, which gives it a third entry
  // while the first list stays at two.
  app_.NotifyPause(true);
  EXPECT_EQ(first, (std::vector<bool>{true, false}));
  EXPECT_EQ(second, (std::vector<bool>{true, false, true}));
}

TEST_F(ApplicationTest, PauseListenerMayRemoveItselfWhileCalled) {
  int calls = 0, otherCalls = 0;
  // Declared ahead of the listener and captured by reference, because the id is known only once
  // AddPauseListener has returned, after the lambda was built.
  int id = 0;
  id = app_.AddPauseListener([&](bool) {
    ++calls;
    app_.RemovePauseListener(id);
  });
  app_.AddPauseListener([&](bool) { ++otherCalls; });
  // The first listener removes itself during this call. The one registered after it must still be
  // reached in the same round, hence two calls for it against one.
  app_.NotifyPause(true);
  app_.NotifyPause(false);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(otherCalls, 2);
}

TEST(ApplicationMemory, ReadsMemTotalOrFallsBackWithAWarning) {
  Log::SetConsoleEnabled(false);
  TempDir dir;
  // MemTotal is on the second line, so the reader has to go by the label, not the position. The kB
  // value is divided as an integer: 16318412 / 1024 gives 15935.
  WriteFile(dir / "good", "MemFree:  1024 kB\nMemTotal:       16318412 kB\nSwapTotal: 0 kB\n");
  WriteFile(dir / "garbled", "MemTotal: lots\n");
  EXPECT_EQ(Application::ReadSystemMemorySizeMB(dir / "good"), 16318412 / 1024);
  // Covers a label without a number and a file that was never written. Both must yield a positive
  // size and a warning that names the path.
  for (const char* name : {"garbled", "missing"}) {
    LogCapture log;
    int mb = Application::ReadSystemMemorySizeMB(dir / name);
    EXPECT_GT(mb, 0) << name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, (dir / name).string())) << name;
  }
  Application app;
  EXPECT_GT(app.SystemMemorySizeMB(), 0);
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace wh
