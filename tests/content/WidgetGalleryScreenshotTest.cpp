// Takes a screenshot of the widget gallery in a real window under a virtual X server and checks
// that the interface was drawn: the backdrop colour in a corner, the count button's colour
// where the layout puts it, and plenty of distinct colours. Skipped (saying why) when the game
// has no --screenshot option yet or xvfb-run is missing.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/TempDir.h"

namespace wh {
namespace {

std::string Capture(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 512> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    pclose(pipe);
  }
  return output;
}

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

TEST(WidgetGalleryScreenshotTest, WindowShowsTheGallery) {
  const std::string binary = WHEELHAVEN_BINARY;
  if (Capture("'" + binary + "' --help 2>&1").find("--screenshot") == std::string::npos) {
    GTEST_SKIP() << "the game has no --screenshot option yet (it comes with the window front end)";
  }
  if (Capture("command -v xvfb-run").empty())
    GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";

  test::TempDir dir;
  const std::filesystem::path shot = dir.Path() / "gallery.png";
  const std::string command = "xvfb-run -a -s '-screen 0 1920x1080x24' '" + binary +
                              "' --scene WidgetGallery --data-dir '" + dir.Path().string() +
                              "' --screenshot '" + shot.string() + "' > '" +
                              (dir.Path() / "log.txt").string() + "' 2>&1";
  int status = std::system(command.c_str());
  ASSERT_EQ(status, 0) << "screenshot run failed:\n"
                       << Capture("cat '" + (dir.Path() / "log.txt").string() + "'");
  ASSERT_TRUE(std::filesystem::exists(shot));

  Pixels image;
  int channels = 0;
  image.data = stbi_load(shot.c_str(), &image.width, &image.height, &channels, 4);
  ASSERT_NE(image.data, nullptr) << "not a readable PNG: " << shot;
  ASSERT_GT(image.width, 0);

  ExpectColour(image.At(0.01f, 0.99f), {20, 26, 41}, "backdrop in the bottom-left corner");
  // The layout is for 16:9; elsewhere the places shift, so the button is checked there only.
  if (std::abs(static_cast<float>(image.width) / image.height - 16.0f / 9.0f) < 0.01f) {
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
  }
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
