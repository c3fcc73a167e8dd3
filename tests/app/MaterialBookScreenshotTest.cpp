// The shared surfaces in a real window under Xvfb: at night the lit windows of the facades stay
// bright on dark walls, and in rain the wet road mirrors the sky, so it reads lighter than the
// dry road although its own colour is darker. Skipped only where xvfb-run is missing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/render/ImageFile.h"
#include "support/CommandRun.h"
#include "support/ImageRegion.h"
#include "support/TempDir.h"

namespace wh {
namespace {

using test::Brightness;

// Share of pixels in the box brighter than `level` in every channel.
double BrightShare(const Image& image, int x0, int y0, int x1, int y1, int level) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      if (p[0] > level && p[1] > level * 0.8 && p[2] > level * 0.5) ++n;
    }
  return static_cast<double>(n) / ((x1 - x0) * (y1 - y0));
}

TEST(MaterialBookScreenshotTest, LitWindowsGlowAtNightAndTheWetRoadMirrorsTheSky) {
  if (!test::HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  test::TempDir dir;
  const auto day = dir / "day.png", night = dir / "night.png", rain = dir / "rain.png";
  const auto script = dir / "shots.whs";
  test::WriteFile(script, fmt::format("scene MaterialBook\nwait 0.5\nscreenshot {}\n"
                                      "scene MaterialBookNight\nwait 0.5\nscreenshot {}\n"
                                      "scene MaterialBookRain\nwait 0.5\nscreenshot {}\n",
                                      day.string(), night.string(), rain.string()));
  const test::CommandRun run = test::Execute(
      fmt::format("timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' {} --width 1280 --height 720 "
                  "--data-dir {} --script {}",
                  test::Quote(WHEELHAVEN_BINARY), test::Quote(dir / "data"), test::Quote(script)));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  auto d = ImageFile::Read(day, &error);
  ASSERT_TRUE(d) << error;
  auto n = ImageFile::Read(night, &error);
  ASSERT_TRUE(n) << error;
  auto r = ImageFile::Read(rain, &error);
  ASSERT_TRUE(r) << error;

  // The facades fill x 210..1080, y 20..300 (from the top).
  EXPECT_GT(BrightShare(*n, 210, 20, 1080, 300, 150), 0.05) << "lit windows at night";
  EXPECT_LT(Brightness(*n, 210, 20, 1080, 300), 60.0) << "the walls are dark at night";

  // The road strip runs along the left edge.
  const double dryRoad = Brightness(*d, 0, 395, 60, 415), wetRoad = Brightness(*r, 0, 395, 60, 415);
  EXPECT_GT(wetRoad, dryRoad + 15.0) << "dry " << dryRoad << ", wet " << wetRoad;
}

}  // namespace
}  // namespace wh
