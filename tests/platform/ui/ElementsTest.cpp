// Element rules that hold without any pointer: fill clamping and colour mark-up parsing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"

namespace wh {
namespace {

TEST(ImageTest, FillAmountIsClampedToZeroOne) {
  struct Case {
    float set, read;
  } cases[] = {
      {0.3f, 0.3f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  Image image;
  for (const Case& c : cases) {
    image.SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image.FillAmount(), c.read) << c.set;
  }
  // A bar drained past empty reads 0, so "fill is 0 or less" checks see it.
  image.SetFillAmount(0.1f);
  image.SetFillAmount(image.FillAmount() - 0.25f);
  EXPECT_EQ(image.FillAmount(), 0.0f);
}

TEST(RichTextTest, ParsesColourRuns) {
  const Color base = Color::White();
  const Color gold = *Color::FromHex("#FFB737");
  const Color red = Color::Red();
  struct Run {
    std::string text;
    Color color;
  };
  struct Case {
    const char* input;
    std::vector<Run> runs;
  } cases[] = {
      {"plain", {{"plain", base}}},
      {"<color=#FFB737>PASSENGER:</color> HELLO", {{"PASSENGER:", gold}, {" HELLO", base}}},
      // Nested: the inner colour ends and the outer one comes back.
      {"a<color=#FFB737>b<color=#FF0000>c</color>d</color>e",
       {{"a", base}, {"b", gold}, {"c", red}, {"d", gold}, {"e", base}}},
      // Unclosed: runs to the end.
      {"x<color=#FF0000>y", {{"x", base}, {"y", red}}},
      // Unknown tags, bad colours and a stray close are shown as written.
      {"<b>bold</b> <color=red>r</color>", {{"<b>bold</b> <color=red>r</color>", base}}},
      {"</color>x", {{"</color>x", base}}},
      {"a < b", {{"a < b", base}}},
      // Alpha and quotes are accepted.
      {"<color=\"#FF000080\">h</color>", {{"h", Color(1, 0, 0, 128.0f / 255.0f)}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    auto runs = RichText::Parse(c.input, base);
    ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.input;
      EXPECT_EQ(runs[i].color, c.runs[i].color) << c.input << " run " << i;
    }
  }
  EXPECT_EQ(RichText::StripTags("YOU HAVE <color=#FFBC36>3X'ed</color> YOUR REWARD"),
            "YOU HAVE 3X'ed YOUR REWARD");
}

}  // namespace
}  // namespace wh
