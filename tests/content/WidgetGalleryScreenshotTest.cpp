// A scripted run of the widget gallery in a real window under a virtual X server: the interface
// is drawn (the backdrop colour in a corner, the count button's colour where the layout puts it,
// plenty of distinct colours), and a slider dragged by the script shows its new fill in the
// window. Skipped only where xvfb-run is missing.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace wh {
namespace {

struct Pixels {
  int width = 0, height = 0;
  unsigned char* data = nullptr;
  ~Pixels() { stbi_image_free(data); }
  // x, y from the top-left corner, as fractions of the size.
  std::array<int, 3> At(float fx, float fy) const {
    int x = std::clamp(static_cast<int>(fx * width), 0, width - 1);
    int y = std::clamp(static_cast<int>(fy * height), 0, height - 1);
    const unsigned char* p = data + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }
};

void ExpectColour(const std::array<int, 3>& found, const std::array<int, 3>& expected,
                  const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(found[i], expected[i], 8) << what << " channel " << i;
}

// Loads a PNG, failing the test when it cannot.
void Load(const std::filesystem::path& file, Pixels& image) {
  int channels = 0;
  image.data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
  ASSERT_NE(image.data, nullptr) << "not a readable PNG: " << file;
  ASSERT_EQ(image.width, 1920);
  ASSERT_EQ(image.height, 1080);
}

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(WidgetGalleryScreenshotTest, WindowShowsTheGalleryAndWhatTheScriptChanged) {
  if (!test::HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";

  test::TempDir dir;
  const std::filesystem::path before = dir / "before.png", shot = dir / "gallery.png";
  test::WriteFile(dir / "gallery.whs", fmt::format("scene WidgetGallery\n"
                                                   "screenshot {}\n"
                                                   "drag Gallery/Volume 100 0\n"
                                                   "expect-text Gallery/VolumeValue Volume: 75%\n"
                                                   "screenshot {}\n",
                                                   before.string(), shot.string()));
  const test::CommandRun run = test::Execute(fmt::format(
      "timeout 120 xvfb-run -a -s '-screen 0 1920x1080x24' {} --width 1920 --height 1080 "
      "--data-dir {} --script {}",
      test::Quote(WHEELHAVEN_BINARY), test::Quote(dir.Path()), test::Quote(dir / "gallery.whs")));
  ASSERT_EQ(run.exitCode, 0) << "scripted window run failed:\n" << run.output;

  Pixels image, earlier;
  Load(shot, image);
  Load(before, earlier);
  if (HasFatalFailure()) return;

  // The slider (860..1260 px, 410..450 px) went from half to three quarters: between the two
  // its fill is new, left of the half it was there before too.
  const float sliderY = 430.0f / 1080.0f;
  const auto newFill = image.At(1110.0f / 1920.0f, sliderY);
  const auto oldTrack = earlier.At(1110.0f / 1920.0f, sliderY);
  EXPECT_GT(Distance(newFill, oldTrack), 60) << "the dragged slider's fill is not shown";
  EXPECT_LT(Distance(image.At(950.0f / 1920.0f, sliderY), earlier.At(950.0f / 1920.0f, sliderY)), 8)
      << "the slider's fill left of the half changed";
  EXPECT_LT(Distance(newFill, image.At(950.0f / 1920.0f, sliderY)), 8)
      << "the new fill does not look like the old fill";

  ExpectColour(image.At(0.01f, 0.99f), {20, 26, 41}, "backdrop in the bottom-left corner");
  ExpectColour(image.At(75.0f / 1920.0f, 430.0f / 1080.0f), {51, 115, 217}, "count button");
  // The checkerboard is a picture made of pixels: the window must upload it as a texture, or
  // it shows as one flat tint. Its square holds both near-white and blue cells.
  int whiteCells = 0, blueCells = 0;
  for (int y = 200; y < 260; y += 3) {
    for (int x = 690; x < 750; x += 3) {
      auto c = image.At(x / 1920.0f, y / 1080.0f);
      if (c[0] > 200 && c[1] > 200 && c[2] > 200) ++whiteCells;
      if (c[2] > 150 && c[0] < 100) ++blueCells;
    }
  }
  EXPECT_GT(whiteCells, 10) << "checkerboard white cells";
  EXPECT_GT(blueCells, 10) << "checkerboard blue cells";
  std::set<int> colours;
  for (int y = 0; y < image.height; y += 7) {
    for (int x = 0; x < image.width; x += 7) {
      auto c = image.At(static_cast<float>(x) / image.width, static_cast<float>(y) / image.height);
      colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
    }
  }
  EXPECT_GT(colours.size(), 30u) << "the screenshot looks empty";
}

}  // namespace
}  // namespace wh
