// The executable in a real window under Xvfb (Mesa's software OpenGL): a scripted run's
// screenshot of the look-book shows sky at the top, grass in the bottom-left corner and the
// emissive box in the middle; the timed --screenshot saves a frame of the window's size.
// Skipped only where xvfb-run is missing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/render/ImageFile.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace wh {
namespace {

using test::Execute;
using test::Quote;

constexpr const char* kXvfb = "timeout 120 xvfb-run -a -s '-screen 0 1280x720x24'";

std::filesystem::path ShotPath(const char* name) {
  const auto shot = std::filesystem::path(WHEELHAVEN_TEST_OUTPUT_DIR) / "screenshots" / name;
  std::filesystem::remove(shot);
  return shot;
}

TEST(ScreenshotTest, ScriptedLookBookShotShowsSkyGroundAndEmissiveBox) {
  if (!test::HasXvfbRun()) {
    GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb and xauth)";
  }
  test::TempDir data;
  const std::filesystem::path shot = ShotPath("lookbook.png");
  test::WriteFile(data / "shot.whs",
                  fmt::format("scene LookBook\nwait 0.5\nscreenshot {}\n", shot.string()));
  const test::CommandRun run =
      Execute(fmt::format("{} {} --width 1280 --height 720 --data-dir {} --script {}", kXvfb,
                          Quote(WHEELHAVEN_BINARY), Quote(data.Path()), Quote(data / "shot.whs")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("screenshot saved to " + shot.string()), std::string::npos)
      << run.output;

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

TEST(ScreenshotTest, TimedScreenshotSavesAFrameOfTheWindowSize) {
  if (!test::HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir data;
  const std::filesystem::path shot = ShotPath("timed.png");
  const test::CommandRun run = Execute(fmt::format(
      "{} {} --scene LookBook --width 640 --height 360 --screenshot {} --screenshot-after 0.2 "
      "--data-dir {}",
      kXvfb, Quote(WHEELHAVEN_BINARY), Quote(shot), Quote(data.Path())));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  auto image = ImageFile::Read(shot, &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 360);
}

}  // namespace
}  // namespace wh
