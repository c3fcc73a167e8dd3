// The game started on a content folder a modder broke: it runs, warns, and every level still
// has a bus at rest on the ground.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/TempDir.h"

namespace wh {
namespace {

// Runs the real game executable headless against a content folder holding three broken files and
// judges it from outside, by exit code and printed text. The fixture writes the files before each
// test, Run builds the command line, and Execute passes it to a shell, gathers stdout and stderr
// as one text and returns it with the exit code. A failed popen leaves exitCode at -1, which no
// test accepts.
struct CommandRun {
  int exitCode = -1;
  std::string output;
};

CommandRun Execute(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  // A death by signal is folded into the shell's convention, so signal 11 reads as 139 and can't
  // pass for a normal exit.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

class BadContentRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    test::WriteFile(content_ / "resources/Torv Assets/Torv_Settings.json",
                    "{\"UIButtonGravity\": " + deep + "}");
    // 1e400 is past the largest double, about 1.8e308, and the text also stops before its closing
    // brackets.
    test::WriteFile(content_ / "buses.json", R"({"buses": [{"name": "CityBus", "mass": 1e400)");
    test::WriteFile(content_ / "camera/driving-layers.json", R"({"layers": {"Human": 1e39}})");
  }
  CommandRun Run(const std::string& arguments) {
    // timeout ends a hung game after 120 seconds with status 124, which fails the zero check
    // instead of blocking the suite.
    return Execute(fmt::format("timeout 120 '{}' --headless --data-dir '{}' --content-dir '{}' {}",
                               WHEELHAVEN_BINARY, data_.Path().string(), content_.string(),
                               arguments));
  }

  test::TempDir dir_;
  test::TempDir data_;
  // Built from dir_, so it must stay declared after it: members initialise in declaration order.
  std::filesystem::path content_ = dir_ / "content";
};

TEST_F(BadContentRun, DeeplyNestedSettingsNoLongerCrashTheProvingGround) {
  const CommandRun run = Run("--scene ProvingGround --seconds 1");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("nests values more than 64 levels deep"), std::string::npos)
      << run.output;
}

TEST_F(BadContentRun, AnUnusableBusFileStillGivesEveryLevelABus) {
  test::WriteFile(dir_ / "bad-content.whs", R"(scene ProvingGround
wait 2
expect-active CityBus true
expect-speed CityBus 0 0.5
log-expect levels get the built-in bus
scene GamePlayScenesManager
wait-real 3
expect-active CityBus true
expect-speed CityBus 0 0.5
log-expect is 1e+39, outside
)");
  const CommandRun run = Run(fmt::format("--script '{}'", (dir_ / "bad-content.whs").string()));
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
}  // namespace wh
