// The proving ground in a real window under Xvfb (Mesa's software OpenGL): drawn with the
// per-draw shader builds and the sky last, each look (day, night with its lamps, rain with fog)
// matches the slow all-features reference within a rounding tolerance; at render scale 0.5 the
// frame keeps the window's size, the interface stays as sharp as at full scale and the 3D view
// is visibly softer, whether the scale comes from the store or the command line. Skipped only where
// xvfb-run is missing.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/ImageFile.h"
#include "platform/render/RenderScale.h"
#include "platform/store/KeyValueStore.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace wh {
namespace {

using test::Execute;
using test::Quote;

// A frame of the proving ground after one second, as the window shows it, with progress kept
// in `dataDir` (a fresh folder of the shot's name by default), after the script `commands`.
std::optional<Image> Shot(const test::TempDir& dir, const std::string& name,
                          const std::string& args, std::filesystem::path dataDir = {},
                          const std::string& commands = "") {
  if (dataDir.empty()) dataDir = dir / name;
  const std::filesystem::path shot = dir / (name + ".png"), script = dir / (name + ".whs");
  test::WriteFile(script, fmt::format("{}scene ProvingGround\nwait 1\nscreenshot {}\n", commands,
                                      shot.string()));
  const test::CommandRun run = Execute(
      fmt::format("timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' {} --width 1280 --height 720 "
                  "--data-dir {} --script {} {}",
                  Quote(WHEELHAVEN_BINARY), Quote(dataDir), Quote(script), args));
  EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.output;
  std::string error;
  auto image = ImageFile::Read(shot, &error);
  EXPECT_TRUE(image) << name << ": " << error;
  return image;
}

struct Difference {
  double meanAbs = 0;     // per channel, 0..255
  double largeShare = 0;  // pixels with a channel off by more than 8
};

Difference Compare(const Image& a, const Image& b) {
  Difference d;
  const size_t pixels = static_cast<size_t>(a.width) * a.height;
  size_t large = 0;
  double sum = 0;
  for (size_t i = 0; i < pixels; ++i) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int delta = std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]);
      sum += delta;
      worst = std::max(worst, delta);
    }
    if (worst > 8) ++large;
  }
  d.meanAbs = sum / (pixels * 3.0);
  d.largeShare = static_cast<double>(large) / pixels;
  return d;
}

// Mean step between neighbouring pixels in a box (x0, y0 from the top-left): how sharp it is.
double Sharpness(const Image& image, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      for (int c = 0; c < 3; ++c)
        sum += std::abs(p[c] - p[c + 4]) + std::abs(p[c] - p[c + image.width * 4]);
      ++n;
    }
  }
  return sum / n;
}

double MeanDifference(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) {
        const size_t i = (static_cast<size_t>(y) * a.width + x) * 4 + c;
        sum += std::abs(a.rgba[i] - b.rgba[i]);
      }
  return sum / ((x1 - x0) * (y1 - y0) * 3.0);
}

TEST(ShadingScreenshotTest, EachLookMatchesTheAllFeaturesReference) {
  if (!test::HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  struct Look {
    const char* name;
    const char* args;
  } looks[] = {
      {"day", "--time Day --weather Dry"},
      {"night", "--time Night --weather Dry"},
      {"rain", "--time Day --weather Rainy"},
      {"rainy-night", "--time Night --weather Rainy"},
  };
  test::TempDir dir;
  for (const Look& look : looks) {
    // The reference has no sun shadows and draws both faces of every mesh; the usual build
    // skips the back faces of closed meshes, which must not show.
    auto usual = Shot(dir, look.name, look.args, {}, "console render.shadows off\n");
    auto reference = Shot(dir, std::string(look.name) + "-reference",
                          std::string(look.args) + " --reference-shading");
    if (!usual || !reference) continue;
    ASSERT_EQ(usual->width, reference->width);
    ASSERT_EQ(usual->height, reference->height);
    const Difference d = Compare(*usual, *reference);
    // Lights summed in another order round differently in the last bit, nothing more.
    EXPECT_LT(d.meanAbs, 0.05) << look.name;
    EXPECT_LT(d.largeShare, 0.0005) << look.name;
  }
}

// The stored setting draws at half scale; the command line's scale wins over it for a run.
TEST(ShadingScreenshotTest, HalfRenderScaleSoftensTheViewButNotTheInterface) {
  if (!test::HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  test::TempDir dir;
  const std::filesystem::path data = dir / "data";
  KeyValueStore::OpenFile(data / KeyValueStore::kFileName)->SetFloat(RenderScale::kStoreKey, 0.5f);
  auto full = Shot(dir, "full", "--render-scale 1", data);
  auto half = Shot(dir, "half", "", data);
  if (!full || !half) return;
  ASSERT_EQ(half->width, 1280);
  ASSERT_EQ(half->height, 720);
  // The gas pedal's button, drawn by the interface over the view.
  EXPECT_LT(MeanDifference(*full, *half, 1140, 500, 1220, 660), 1.0) << "the interface changed";
  // Lamps, road and skyline above the bus: edges spread over twice the pixels.
  const double sharpFull = Sharpness(*full, 300, 240, 960, 360),
               sharpHalf = Sharpness(*half, 300, 240, 960, 360);
  EXPECT_LT(sharpHalf, sharpFull * 0.8) << "full " << sharpFull << ", half " << sharpHalf;
  // Yet the same picture: the colours agree on average.
  EXPECT_LT(MeanDifference(*full, *half, 0, 220, 1280, 400), 6.0);
}

}  // namespace
}  // namespace wh
