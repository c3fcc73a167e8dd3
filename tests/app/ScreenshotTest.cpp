// The executable in a real window under Xvfb (Mesa's software OpenGL): the look-book's
// screenshot shows sky at the top, grass in the bottom-left corner and the emissive box in
// the middle. Skipped only where xvfb-run is missing or no X server starts.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/ImageFile.h"
#include "support/TempDir.h"

namespace wh {
namespace {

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
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Quote(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

TEST(ScreenshotTest, LookBookUnderXvfbShowsSkyGroundAndEmissiveBox) {
  if (Execute("command -v xvfb-run").exitCode != 0) {
    GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb and xauth)";
  }
  test::TempDir data;
  const std::filesystem::path shot =
      std::filesystem::path(WHEELHAVEN_TEST_OUTPUT_DIR) / "screenshots" / "lookbook.png";
  std::filesystem::remove(shot);
  const CommandRun run =
      Execute(fmt::format("timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' {} --scene LookBook "
                          "--width 1280 --height 720 "
                          "--screenshot {} --screenshot-after 0.5 --data-dir {}",
                          Quote(WHEELHAVEN_BINARY), Quote(shot), Quote(data.Path())));
  if (run.exitCode != 0 && run.output.find("Xvfb failed to start") != std::string::npos) {
    GTEST_SKIP() << "no X server could be started: " << run.output;
  }
  ASSERT_EQ(run.exitCode, 0) << run.output;

  std::string error;
  auto image = ImageFile::Read(shot, &error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 1280);
  ASSERT_EQ(image->height, 720);
  auto pixel = [&](int x, int yFromTop) {
    const uint8_t* p = &image->rgba[(static_cast<size_t>(yFromTop) * image->width + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const auto sky = pixel(640, 30), ground = pixel(60, 690), box = pixel(640, 340);
  // The minimap camera's texture, drawn by the interface below the top-right corner, looks down on
  // the ground: not the sky's blue.
  const auto minimap = pixel(1280 - 113 - 170, 113 + 40);
  auto text = [](const std::array<int, 3>& c) {
    return fmt::format("({}, {}, {})", c[0], c[1], c[2]);
  };
  EXPECT_TRUE(sky[2] > 180 && sky[2] > sky[0] + 60 && sky[2] > sky[1] + 30) << "sky " << text(sky);
  EXPECT_TRUE(ground[1] > ground[0] + 20 && ground[1] > ground[2] + 20 && ground[1] > 60)
      << "ground " << text(ground);
  EXPECT_FALSE(minimap[2] > 180 && minimap[2] > minimap[0] + 60) << "minimap " << text(minimap);
  // Emission (1, 0.1, 0.8) on black, unlit: exactly that colour whatever the lights.
  EXPECT_NEAR(box[0], 255, 3) << "box " << text(box);
  EXPECT_NEAR(box[1], 26, 3) << "box " << text(box);
  EXPECT_NEAR(box[2], 204, 3) << "box " << text(box);
}

}  // namespace
}  // namespace wh
