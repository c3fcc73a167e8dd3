// The feedback and store links: the mail link's exact text, the schemes let through to the
// opener, and the settings file with its faults.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/ExternalLinks.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceLoader.h"
#include "support/TempDir.h"

namespace wh {
namespace {

using test::TempDir;
using test::WriteFile;

// Opening is switched off for every test here, so accepted links end up in the Application's list
// and start no program. The refusals are expected, so the console is silenced and then restored
// for the tests that follow.
class ExternalLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    app.SetUrlOpeningEnabled(false);
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  Application app;
};

// Spaces, `&`, `?`, `=`, `@` and `%` turn into percent escapes, while `-`, `.`, `_` and `~` stay
// as they are. Other characters are escaped byte by byte in UTF-8, so ß becomes %C3%9F. An
// unescaped `&cc=` would start a second mail parameter.
TEST_F(ExternalLinksTest, TheMailLinkEscapesItsSubjectSoItCannotAddParameters) {
  struct Case {
    const char* subject;
    const char* url;
  };
  const Case cases[] = {
      {"Wheelhaven", "mailto:feedback@wheelhaven.example?subject=Wheelhaven"},
      {"Bus & stops?", "mailto:feedback@wheelhaven.example?subject=Bus%20%26%20stops%3F"},
      {"x&cc=all@example.com",
       "mailto:feedback@wheelhaven.example?subject=x%26cc%3Dall%40example.com"},
      {"Straße 100%", "mailto:feedback@wheelhaven.example?subject=Stra%C3%9Fe%20100%25"},
      {"a-b.c_d~", "mailto:feedback@wheelhaven.example?subject=a-b.c_d~"},
  };
  for (const Case& c : cases) {
    const std::string url = ExternalLinks::MailTo("feedback@wheelhaven.example", c.subject);
    EXPECT_EQ(url, c.url);
    // Sends the built link through the real checks as well, which shows that the escaping yields
    // something the opener accepts.
    EXPECT_TRUE(ExternalLinks::Open(app, url)) << url;
  }
  // Guards the call to front() below, which needs a list that is not empty.
  ASSERT_EQ(app.OpenedUrls().size(), std::size(cases));
  EXPECT_EQ(app.OpenedUrls().front(), "mailto:feedback@wheelhaven.example?subject=Wheelhaven");
}

TEST_F(ExternalLinksTest, OnlyHttpsAndMailLinksReachTheOpenerAndARefusalIsLogged) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://wheelhaven.example/store", true},
      {"HTTPS://wheelhaven.example/store", true},
      {"mailto:feedback@wheelhaven.example", true},
      {"http://wheelhaven.example/store", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"wheelhaven.example/store", false},
      // The opener's own checks still apply behind the scheme.
      {"mailto:a@example.com?attach=/etc/passwd", false},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // Open is stricter than Application::OpenURL: a plain http link is turned down here although
    // the Application itself would take it.
    EXPECT_EQ(ExternalLinks::Open(app, c.url), c.opened) << c.url;
    if (!c.opened) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "Refused to open")) << c.url;
      EXPECT_TRUE(log.Contains(std::string(c.url).substr(0, 10))) << "the line names the link";
    }
  }
  EXPECT_EQ(app.OpenedUrls(), (std::vector<std::string>{"https://wheelhaven.example/store",
                                                        "HTTPS://wheelhaven.example/store",
                                                        "mailto:feedback@wheelhaven.example"}));
}

TEST_F(ExternalLinksTest, SettingsComeFromTheResourceAndABadFieldKeepsItsDefault) {
  TempDir content;
  // The loader is created once, while the settings file is still absent. The file is then written
  // and rewritten beneath it, so LoadSettings has to read the current content on each call.
  ResourceLoader resources(content.Path());
  EXPECT_EQ(ExternalLinks::LoadSettings(resources).storePage, ExternalLinks::kDefaultStorePage)
      << "no file: the defaults";

  WriteFile(content / "resources/ExternalLinks.json",
            R"({"feedbackAddress": "help@bus.example", "storePage": "https://bus.example/app"})");
  ExternalLinks::Settings good = ExternalLinks::LoadSettings(resources);
  EXPECT_EQ(good.feedbackAddress, "help@bus.example");
  EXPECT_EQ(good.storePage, "https://bus.example/app");

  struct Case {
    const char* json;
    const char* field;
  };
  // The bad addresses either carry extra mail parameters, contain a space or are not text at all.
  // The bad store pages use schemes that Open would refuse as well.
  const Case faults[] = {
      {R"({"feedbackAddress": "help@bus.example?cc=x@y.example"})", "feedbackAddress"},
      {R"({"feedbackAddress": "no address"})", "feedbackAddress"},
      {R"({"feedbackAddress": "help@bus.example?body=hi"})", "feedbackAddress"},
      {R"({"feedbackAddress": 7})", "feedbackAddress"},
      {R"({"storePage": "http://bus.example/app"})", "storePage"},
      {R"({"storePage": "file:///tmp/x"})", "storePage"},
  };
  for (const Case& c : faults) {
    WriteFile(content / "resources/ExternalLinks.json", c.json);
    LogCapture log;
    ExternalLinks::Settings read = ExternalLinks::LoadSettings(resources);
    // Each faulty file sets a single field, so both must come out as defaults: one because it was
    // rejected, the other because it is absent.
    EXPECT_EQ(read.feedbackAddress, ExternalLinks::kDefaultFeedbackAddress) << c.json;
    EXPECT_EQ(read.storePage, ExternalLinks::kDefaultStorePage) << c.json;
    // The field name is searched for with its quotes, so the warning has to name the key as it is
    // written in the JSON.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("\"") + c.field + "\"")) << c.json;
    EXPECT_TRUE(log.Contains("ExternalLinks.json")) << c.json;
  }
}

}  // namespace
}  // namespace wh
