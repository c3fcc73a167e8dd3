// The analytics stand-in's log: one JSON line per event in the data directory, nothing while
// collection is off, rotation at 1 MB with one previous file, and a check that fails when the
// log cannot be written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "support/TempDir.h"

namespace wh {
namespace {

// Splits the file at line ends. The newline after the last event adds no empty entry, so the size
// is the number of events.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(test::ReadFile(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Throws when the line is not valid JSON or has no "event", which fails the calling test.
std::string EventOf(const std::string& line) {
  return nlohmann::json::parse(line).at("event").get<std::string>();
}

// The order of the members matters: `sdk` takes its path from `dir`, so it must be declared after
// it, and it is destroyed before the folder and the engine.
class AnalyticsSdkTest : public ::testing::Test {
 public:
  std::filesystem::path File() const { return dir / AnalyticsSdk::kFileName; }
  std::filesystem::path Previous() const { return dir / AnalyticsSdk::kPreviousFileName; }
  Engine engine;
  test::TempDir dir;
  AnalyticsSdk sdk{dir / AnalyticsSdk::kFileName};
};

TEST_F(AnalyticsSdkTest, EachEventIsOneJsonLineAndNothingIsWrittenWhileCollectionIsOff) {
  // Collection starts switched off, so this event must leave neither a file nor an entry in
  // memory.
  sdk.LogEvent("Clicked_MoreGames");
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_TRUE(sdk.Events().empty());
  sdk.SetAnalyticsCollectionEnabled(true);
  sdk.LogEvent("Clicked_Mode_CityPickDrop");
  sdk.LogEvent("Level_3_Comp_Mode_OffroadPickDrop");
  sdk.SetAnalyticsCollectionEnabled(false);
  // Dropped as well, which is why two lines are expected although four events were logged.
  sdk.LogEvent("User_Purchased_Car_2");
  const auto lines = Lines(File());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(EventOf(lines[0]), "Clicked_Mode_CityPickDrop");
  EXPECT_EQ(EventOf(lines[1]), "Level_3_Comp_Mode_OffroadPickDrop");
  EXPECT_TRUE(nlohmann::json::parse(lines[0]).at("t").is_number());
}

TEST_F(AnalyticsSdkTest, TheLogRotatesAtOneMegabyteKeepingOnePreviousFile) {
  sdk.SetAnalyticsCollectionEnabled(true);
  // Each line is longer than 200 bytes, so 11000 events come to more than 2.2 MB, enough to pass
  // the 1 MB limit twice.
  const std::string name(200, 'e');
  int logged = 0;
  // Enough events for two rotations.
  while (logged < 11000) sdk.LogEvent(name + std::to_string(logged++));
  ASSERT_TRUE(std::filesystem::exists(Previous()));
  EXPECT_LE(std::filesystem::file_size(File()), AnalyticsSdk::kRotateBytes);
  EXPECT_LE(std::filesystem::file_size(Previous()), AnalyticsSdk::kRotateBytes);
  // A file is rotated before it would pass the limit. One line takes less than 300 bytes, so a
  // full file must end within that distance of it.
  EXPECT_GT(std::filesystem::file_size(Previous()), AnalyticsSdk::kRotateBytes - 300);
  const auto previous = Lines(Previous());
  const auto current = Lines(File());
  // The two files hold the latest events without a gap.
  EXPECT_EQ(EventOf(current.back()), name + std::to_string(logged - 1));
  // If the current file held 1000 lines, they would be events 10000 to 10999, and the previous
  // file would have to end with 11000 - 1 - 1000 = 9999.
  EXPECT_EQ(EventOf(previous.back()),
            name + std::to_string(logged - 1 - static_cast<int>(current.size())));
  // Fewer lines than events shows that the oldest file was dropped, so a second rotation did take
  // place.
  EXPECT_LT(previous.size() + current.size(), static_cast<size_t>(logged)) << "no rotation";
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    ++files;
  }
  EXPECT_EQ(files, 2);
}

TEST_F(AnalyticsSdkTest, TheDependencyCheckFailsWhenTheLogCannotBeWrittenAndAnswersNextFrame) {
  // A plain file stands where the second case needs a folder, so its log cannot be created. The
  // first case needs a folder that does not exist yet, and the third has no log path at all; both
  // count as available.
  test::WriteFile(dir / "blocked", "a file where a folder should be");
  struct Case {
    std::filesystem::path file;
    AnalyticsSdk::DependencyStatus status;
  };
  const Case cases[] = {
      {dir / "data" / AnalyticsSdk::kFileName, AnalyticsSdk::DependencyStatus::Available},
      {dir / "blocked" / AnalyticsSdk::kFileName, AnalyticsSdk::DependencyStatus::UnavailableOther},
      {{}, AnalyticsSdk::DependencyStatus::Available},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    AnalyticsSdk probe(c.file);
    std::optional<AnalyticsSdk::DependencyStatus> status;
    probe.CheckAndFixDependenciesAsync([&](AnalyticsSdk::DependencyStatus s) { status = s; });
    EXPECT_FALSE(status) << "answered within the call";
    // The answer is delivered by BeginFrame, called by hand here because the probe is not run by
    // the engine.
    probe.BeginFrame();
    EXPECT_EQ(status, c.status);
  }
}

}  // namespace
}  // namespace wh
