// The sun's shadow in a real window under Xvfb: a box on a plane lit from the east darkens the
// ground west of it and nowhere else, and `render.shadows off` takes the dark patch away.
// Skipped only where xvfb-run is missing.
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

TEST(ShadowScreenshotTest, TheBoxShadowsTheGroundAwayFromTheSunUntilShadowsAreOff) {
  if (!test::HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  test::TempDir dir;
  const auto on = dir / "on.png", off = dir / "off.png", script = dir / "shots.whs";
  test::WriteFile(script, fmt::format("scene ShadowCheck\nwait 1\nscreenshot {}\n"
                                      "console render.shadows off\nwait 0.1\nscreenshot {}\n",
                                      on.string(), off.string()));
  const test::CommandRun run = test::Execute(
      fmt::format("timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' {} --width 1280 --height 720 "
                  "--data-dir {} --script {}",
                  test::Quote(WHEELHAVEN_BINARY), test::Quote(dir / "data"), test::Quote(script)));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  auto shadowed = ImageFile::Read(on, &error);
  ASSERT_TRUE(shadowed) << error;
  auto plain = ImageFile::Read(off, &error);
  ASSERT_TRUE(plain) << error;

  // The box covers x 565..715 (2 m = 150 px) around the centre; the shadow reaches 2 m west.
  const double westOn = Brightness(*shadowed, 460, 320, 540, 400),
               eastOn = Brightness(*shadowed, 740, 320, 820, 400),
               westOff = Brightness(*plain, 460, 320, 540, 400),
               eastOff = Brightness(*plain, 740, 320, 820, 400),
               northOn = Brightness(*shadowed, 600, 150, 680, 230),
               northOff = Brightness(*plain, 600, 150, 680, 230);
  EXPECT_LT(westOn, 0.7 * eastOn) << "west " << westOn << ", east " << eastOn;
  EXPECT_LT(westOn, 0.7 * westOff) << "with shadows " << westOn << ", without " << westOff;
  // Ground the box cannot shade looks the same either way.
  EXPECT_NEAR(eastOn, eastOff, 2.0);
  EXPECT_NEAR(northOn, northOff, 2.0);
  EXPECT_NEAR(westOff, eastOff, 0.1 * eastOff);
}

}  // namespace
}  // namespace wh
