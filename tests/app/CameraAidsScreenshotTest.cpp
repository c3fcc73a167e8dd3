// The camera aids in a real window under Xvfb: after the fly-in the bus shows through the wall
// between it and the chase camera, and the rear warning view appears in its frame, with the
// cone behind the bus in it, once reverse is selected. Skipped only where xvfb-run is missing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/render/ImageFile.h"
#include "support/CommandRun.h"
#include "support/ImageRegion.h"
#include "support/TempDir.h"

namespace wh {
namespace {

using test::CountPixels;

// The cone's lit top and shaded side; neither the grey ground nor the brown wall.
bool Orange(int r, int g, int b) {
  return r > 100 && r - b > 80 && g * 4 < r * 3;
}
// How much more red and green than blue the box holds on average: high for the bus's yellow
// paint, about nothing for the grey ground and the pale see-through wall.
double Yellowness(const Image& image, int x0, int y0, int x1, int y1) {
  double sum = 0;
  test::ForEachPixel(image, x0, y0, x1, y1, [&](int r, int g, int b) { sum += (r + g) * 0.5 - b; });
  return sum / ((x1 - x0) * (y1 - y0));
}

TEST(CameraAidsScreenshotTest, TheBusShowsThroughTheWallAndTheRearViewShowsTheCone) {
  if (!test::HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  test::TempDir dir;
  const auto drive = dir / "drive.png", reverse = dir / "reverse.png", script = dir / "shots.whs";
  test::WriteFile(script,
                  fmt::format("scene CameraAidsCheck\nwait 4.5\nscreenshot {}\ntap R\nwait 1.2\n"
                              "screenshot {}\n",
                              drive.string(), reverse.string()));
  const test::CommandRun run = test::Execute(
      fmt::format("timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' {} --width 1280 --height 720 "
                  "--data-dir {} --script {}",
                  test::Quote(WHEELHAVEN_BINARY), test::Quote(dir / "data"), test::Quote(script)));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  auto driving = ImageFile::Read(drive, &error);
  ASSERT_TRUE(driving) << error;
  auto reversing = ImageFile::Read(reverse, &error);
  ASSERT_TRUE(reversing) << error;

  // The bus's back stands in the middle of the view behind the wall; beside it, the wall over
  // the ground.
  const double bus = Yellowness(*driving, 590, 380, 690, 470);
  const double beside = Yellowness(*driving, 300, 380, 400, 470);
  EXPECT_GT(bus, 60.0) << "the wall hides the bus";
  EXPECT_LT(beside, 15.0);
  // The warning view's frame (x 347..613, y 87..199 at this size) is empty while driving on;
  // in reverse its camera shows the cone.
  EXPECT_EQ(CountPixels(*driving, 352, 92, 608, 194, Orange), 0);
  const int cone = CountPixels(*reversing, 352, 92, 608, 194, Orange);
  EXPECT_GT(cone, 150) << "no cone in the rear view";
}

}  // namespace
}  // namespace wh
