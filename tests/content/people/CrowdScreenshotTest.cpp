// The crowd of 200 figures drawn as GPU-skinned instances against the same crowd skinned on
// the CPU and drawn figure by figure, in a real window under Xvfb: at full detail the pictures
// match (bones, paints, girth, culling and the split into uniform blocks all show in them);
// with the far levels of detail the figures still cover the same pixels but for their
// outlines; and the instanced crowd takes a small fraction of the draws. Skipped only where
// xvfb-run is missing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/render/ImageFile.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace wh {
namespace {

struct Difference {
  double mean;      // per channel, 0..255
  double offShare;  // pixels off by more than 8 in some channel
};

Difference Compare(const Image& a, const Image& b) {
  size_t off = 0;
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(a.rgba[i + c] - b.rgba[i + c]);
      sum += d;
      worst = std::max(worst, d);
    }
    if (worst > 8) ++off;
  }
  const double pixels = a.rgba.size() / 4.0;
  return {sum / (pixels * 3), off / pixels};
}

// Shares of the screen where figures stand (pixels that differ from the empty plaza) in a
// reference and another picture, and where exactly one of the two has a figure.
struct Coverage {
  double reference, other, mismatch;
  // Mean channel difference (0..255) where both have a figure: how alike they are lit.
  double shading;
};

Coverage CompareCoverage(const Image& reference, const Image& other, const Image& empty) {
  auto covered = [&](const Image& a, size_t i) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(a.rgba[i + c] - empty.rgba[i + c]) > 8) return true;
    return false;
  };
  size_t r = 0, o = 0, x = 0, both = 0;
  double shading = 0.0;
  for (size_t i = 0; i < empty.rgba.size(); i += 4) {
    const bool inR = covered(reference, i), inO = covered(other, i);
    r += inR;
    o += inO;
    x += inR != inO;
    if (inR && inO) {
      ++both;
      for (int c = 0; c < 3; ++c) shading += std::abs(reference.rgba[i + c] - other.rgba[i + c]);
    }
  }
  const double pixels = empty.rgba.size() / 4.0;
  return {r / pixels, o / pixels, x / pixels, both ? shading / (both * 3.0) : 255.0};
}

std::vector<int> DrawCalls(const std::string& output) {
  std::vector<int> calls;
  const std::regex pattern("draw calls (\\d+)");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), pattern);
       it != std::sregex_iterator(); ++it)
    calls.push_back(std::stoi((*it)[1]));
  return calls;
}

TEST(CrowdScreenshotTest, InstancedCrowdLooksLikeFigureByFigure) {
  if (!test::HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  test::TempDir dir;
  const char* scenes[] = {"PeopleCrowdPerFigure", "PeopleCrowdFullDetail", "PeopleCrowd",
                          "PeopleCrowdEmpty"};
  // Without the sun's shadows: figures drawn one by one cast into the shadow map, instanced
  // ones do not yet, and this compares how the figures themselves are drawn.
  std::string lines = "console render.shadows off\n";
  for (const char* scene : scenes) {
    // Each scene's figures start their clips when it loads: the same wait, the same pose.
    lines += fmt::format("scene {}\nwait 0.5\nscreenshot {}\nconsole render.stats\n", scene,
                         (dir / (std::string(scene) + ".png")).string());
  }
  const auto script = dir / "shots.whs";
  test::WriteFile(script, lines);
  const test::CommandRun run = test::Execute(
      fmt::format("timeout 180 xvfb-run -a -s '-screen 0 1280x720x24' {} --width 1280 --height 720 "
                  "--data-dir {} --script {}",
                  test::Quote(WHEELHAVEN_BINARY), test::Quote(dir / "data"), test::Quote(script)));
  ASSERT_EQ(run.exitCode, 0) << run.output;

  std::string error;
  std::optional<Image> shots[4];
  for (int i = 0; i < 4; ++i) {
    shots[i] = ImageFile::Read(dir / (std::string(scenes[i]) + ".png"), &error);
    ASSERT_TRUE(shots[i]) << error;
    ASSERT_EQ(shots[i]->rgba.size(), shots[0]->rgba.size());
  }
  const Difference full = Compare(*shots[0], *shots[1]);
  EXPECT_LT(full.mean, 0.02);
  EXPECT_LT(full.offShare, 0.0002);
  // Far off, limbs are tubes, heads coarser and hands gone: the shading of the edges moves,
  // but the figures cover the same pixels of the plaza, give or take their outlines.
  const Coverage levels = CompareCoverage(*shots[0], *shots[2], *shots[3]);
  EXPECT_GT(levels.reference, 0.05);
  EXPECT_NEAR(levels.other / levels.reference, 1.0, 0.1);
  EXPECT_LT(levels.mismatch / levels.reference, 0.15);
  EXPECT_LT(levels.shading, 10.0);

  const std::vector<int> calls = DrawCalls(run.output);
  ASSERT_EQ(calls.size(), 4u) << run.output;
  EXPECT_GT(calls[0], 200);
  EXPECT_LT(calls[1], 40);
  EXPECT_LT(calls[2], 40);
}

}  // namespace
}  // namespace wh
