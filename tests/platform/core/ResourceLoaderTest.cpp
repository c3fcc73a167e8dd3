/*
 * Checks how JSON content is found, read and parsed, and what is said when that fails. Most tests
 * share a fixture that writes a small content tree into a temporary directory and points a loader
 * at it; the parser and the default directory are tested without it. Failures come back as an
 * empty optional with a text in the error argument, so the tests look for the path, place or
 * reason in that text. Where no error argument is passed, the message goes to the log instead.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/ResourceLoader.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace wh {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;

// Lays out the two roots the loader tells apart: LoadJson reads below content/resources,
// LoadContentJson directly below content.
class ResourceLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The console switch is shared by the whole process, so TearDown turns it back on for the
    // tests that follow.
    Log::SetConsoleEnabled(false);
    WriteFile(content_ / "resources" / "Torv Assets" / "Torv_Settings.json",
              R"({"steeringSensitivity": 1.5, "buttons": ["left", "right"]})");
    WriteFile(content_ / "levels.json", R"([{"name": "Downtown", "stops": 4}])");
    WriteFile(content_ / "buses" / "city.json", R"({"price": 12000})");
    // The bad token stands on the third line, which the malformed-file test expects to see in the
    // error.
    WriteFile(content_ / "broken.json", "{\n  \"price\": 12000,\n  oops\n}");
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  TempDir dir_;
  // Members are initialised in the order they are declared: the directory first, then the path
  // inside it, then the loader that takes the path. Reordering them would use a member before it
  // exists.
  fs::path content_ = dir_ / "content";
  ResourceLoader loader_{content_};
};

TEST_F(ResourceLoaderTest, LoadsResourcesAndDataTablesByPath) {
  std::string error;
  // Callers leave out the extension: this reads content/resources/Torv Assets/Torv_Settings.json.
  std::optional<nlohmann::json> settings = loader_.LoadJson("Torv Assets/Torv_Settings", &error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ((*settings)["steeringSensitivity"], 1.5);
  EXPECT_EQ((*settings)["buttons"][1], "right");

  std::optional<nlohmann::json> levels = loader_.LoadContentJson("levels", &error);
  ASSERT_TRUE(levels) << error;
  EXPECT_EQ((*levels)[0]["name"], "Downtown");
  std::optional<nlohmann::json> bus = loader_.LoadContentJson("buses/city", &error);
  ASSERT_TRUE(bus) << error;
  EXPECT_EQ((*bus)["price"], 12000);

  // The two kinds live in different places: a data table is not a resource.
  EXPECT_FALSE(loader_.LoadJson("levels", &error));
}

TEST_F(ResourceLoaderTest, PathsThatLeaveTheirDirectoryAreRefused) {
  // A file the escaping paths would reach if they were followed.
  WriteFile(dir_ / "secret.json", R"({"leaked": true})");
  struct Case {
    const char* path;
    const char* reason;
  };
  // From content/resources, "../../secret" climbs to the temporary directory, where secret.json
  // really exists, so a loader that followed it would succeed and fail the test. "Torv
  // Assets/../../../secret" ends at the same file by stepping into a real folder first.
  const Case cases[] = {
      {"", "empty"},
      {"/etc/passwd", "absolute"},
      {"../../secret", "\"..\""},
      {"Torv Assets/../../../secret", "\"..\""},
      {"./Torv Assets/Torv_Settings", "\".\""},
      {"Torv Assets//Torv_Settings", "empty component"},
      {"Torv Assets/", "empty component"},
  };
  for (const Case& c : cases) {
    // Both entry points must apply the same path rules.
    for (bool resource : {true, false}) {
      std::string error;
      std::optional<nlohmann::json> result =
          resource ? loader_.LoadJson(c.path, &error) : loader_.LoadContentJson(c.path, &error);
      EXPECT_FALSE(result) << c.path;
      EXPECT_NE(error.find("refused"), std::string::npos) << error;
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
  std::string error;
  // The length of 14 is given because a view made from the literal alone would end at the NUL,
  // after "Torv Assets", and never show it to the loader.
  EXPECT_FALSE(loader_.LoadJson(std::string_view("Torv Assets\0/x", 14), &error));
  EXPECT_NE(error.find("NUL"), std::string::npos) << error;
}

TEST_F(ResourceLoaderTest, MissingAndMalformedFilesSayWhatAndWhere) {
  std::string error;
  EXPECT_FALSE(loader_.LoadJson("Torv Assets/Missing", &error));
  EXPECT_NE(error.find("Torv Assets/Missing"), std::string::npos) << error;
  // The error holds the full path on disk as well as the name asked for, so a reader can tell
  // where the loader looked.
  EXPECT_NE(error.find((content_ / "resources" / "Torv Assets" / "Missing.json").string()),
            std::string::npos)
      << error;

  EXPECT_FALSE(loader_.LoadContentJson("broken", &error));
  EXPECT_NE(error.find((content_ / "broken.json").string()), std::string::npos) << error;
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;

  EXPECT_FALSE(loader_.LoadContentJson("buses", &error));  // a directory, not buses.json
  EXPECT_NE(error.find("buses"), std::string::npos) << error;

  // Without somewhere to put the error it is logged, not lost.
  LogCapture log;
  // The capture still receives the warning although SetUp has switched the console off.
  EXPECT_FALSE(loader_.LoadContentJson("broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "broken.json"));
}

// Whatever the text, parsing returns an error instead of throwing or overflowing the stack, and
// the error stays short however long the text is.
TEST(ResourceLoaderParse, HostileTextIsRefusedWithAShortErrorThatPlacesIt) {
  // Nested far beyond the limit of 64, so a parser that recursed once per bracket without a limit
  // could exhaust the stack.
  const std::string deep = std::string(60000, '[') + std::string(60000, ']');
  // A string that is never closed: quoting the whole token in the error would break the length
  // limit checked below.
  const std::string longToken = "{\"name\": \"" + std::string(100000, 'x');
  // Exactly at the limit. It parses on its own at the end of this test, while one more pair of
  // brackets around it makes 65 levels and is refused.
  const std::string nested64 = std::string(64, '[') + std::string(64, ']');
  struct Case {
    std::string text;
    const char* expected;  // in the error
  };
  // 1e400 is valid JSON syntax but exceeds the largest double, about 1.8e308, so it must be
  // reported as an error and not become infinity.
  const Case cases[] = {
      {R"({"mass": 12500, "wheel": {"radius": 0.5)", "line 1"},
      {R"({"mass": 1e400})", "after the key \"mass\""},
      {"{\"UIButtonGravity\": " + deep + "}", "more than 64 levels deep"},
      {"[" + nested64 + "]", "more than 64 levels deep"},
      {longToken, "line 1"},
      {"", "end of input"},
      {"{\"a\": 1} trailing", "end of input"},
      {"{\"a\": \"\xff\"}", "invalid"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ResourceLoader::Parse(c.text, "content/x.json", &error)) << c.expected;
    EXPECT_NE(error.find("content/x.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
  }
  std::string error;
  EXPECT_TRUE(ResourceLoader::Parse(nested64, "content/x.json", &error)) << error;
}

TEST_F(ResourceLoaderTest, AFileTooLongForContentIsNotRead) {
  // One byte over the limit. Blanks alone would not parse either, so the check for "bytes long"
  // shows that the size was the reason.
  WriteFile(content_ / "huge.json", std::string(ResourceLoader::kMaxFileBytes + 1, ' '));
  std::string error;
  EXPECT_FALSE(loader_.LoadContentJson("huge", &error));
  EXPECT_NE(error.find("bytes long"), std::string::npos) << error;
}

TEST(ResourceLoaderContentDir, EnvironmentOverridesTheBuiltInDirectory) {
  {
    // The inner block ends this override before the next one is made, so the two never overlap.
    ScopedEnv env("WHEELHAVEN_CONTENT_DIR", nullptr);
    const fs::path builtIn = ResourceLoader::DefaultContentDir();
    EXPECT_EQ(builtIn.filename(), "content");
    // Only the parent has to exist; the content directory itself is not checked.
    EXPECT_TRUE(fs::is_directory(builtIn.parent_path())) << builtIn;
  }
  ScopedEnv env("WHEELHAVEN_CONTENT_DIR", "/opt/wheelhaven/content");
  EXPECT_EQ(ResourceLoader::DefaultContentDir(), fs::path("/opt/wheelhaven/content"));
}

}  // namespace
}  // namespace wh
