// The proving ground's repeated meshes (posts, cones, lamps) drawn in instanced draws give the
// same frame as drawing each on its own, in a real window under Xvfb; the statistics show how
// many draws instancing saved. Skipped only where xvfb-run is missing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "platform/render/ImageFile.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace wh {
namespace {

using test::Execute;
using test::Quote;

int DrawCalls(const std::string& statsLine) {
  std::smatch m;
  return std::regex_search(statsLine, m, std::regex("draw calls (\\d+)")) ? std::stoi(m[1]) : -1;
}

TEST(InstancingScreenshotTest, InstancedDrawsMatchSeparateDrawsWithFewerCalls) {
  if (!test::HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  test::TempDir dir;
  const auto instanced = dir / "instanced.png", separate = dir / "separate.png";
  const auto script = dir / "shots.whs";
  // The two shots are one frame apart; by six seconds the bus has settled and nothing moves.
  test::WriteFile(script, fmt::format("scene ProvingGround\nwait 6\n"
                                      "screenshot {}\nconsole render.stats\n"
                                      "console render.instancing off\nscreenshot {}\n"
                                      "console render.stats\n",
                                      instanced.string(), separate.string()));
  const test::CommandRun run = Execute(
      fmt::format("timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' {} --width 1280 --height 720 "
                  "--data-dir {} --script {}",
                  Quote(WHEELHAVEN_BINARY), Quote(dir / "data"), Quote(script)));
  ASSERT_EQ(run.exitCode, 0) << run.output;

  std::string error;
  auto a = ImageFile::Read(instanced, &error);
  ASSERT_TRUE(a) << error;
  auto b = ImageFile::Read(separate, &error);
  ASSERT_TRUE(b) << error;
  ASSERT_EQ(a->rgba.size(), b->rgba.size());
  size_t off = 0;
  double sum = 0;
  for (size_t i = 0; i < a->rgba.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(a->rgba[i + c] - b->rgba[i + c]);
      sum += d;
      worst = std::max(worst, d);
    }
    if (worst > 8) ++off;
  }
  const double pixels = a->rgba.size() / 4.0;
  // The shader inverts the instance's matrix itself: the last bit of a normal may differ.
  EXPECT_LT(sum / (pixels * 3), 0.05);
  EXPECT_LT(off / pixels, 0.0005);

  const size_t first = run.output.find("draw calls"),
               second = run.output.find("draw calls", first + 1);
  ASSERT_NE(second, std::string::npos) << run.output;
  const int withInstancing = DrawCalls(run.output.substr(first)),
            without = DrawCalls(run.output.substr(second));
  EXPECT_GT(withInstancing, 0);
  EXPECT_LT(withInstancing, without);
}

}  // namespace
}  // namespace wh
