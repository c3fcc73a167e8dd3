// The layout check on small canvases: texts measured as drawn (not by their rectangles) that run
// over each other, out of their parent or off the screen are reported; a neat layout is clean.
#include <gtest/gtest.h>

#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"

namespace wh {
namespace {

using Kind = LayoutIssue::Kind;

class LayoutCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.GetInput().SetScreenSize(1920, 1080); }

  // A 900x64 row in the middle of the screen.
  RectTransform* Row() {
    RectTransform* row = UiBuilder::CreateRect("Row", canvas->transform);
    // Anchor, offset and size: the middle of the canvas with no offset centres the row.
    row->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 64.0f});
    return row;
  }
  Text* Label(RectTransform* parent, const char* name, const char* content, TextAnchor alignment,
              Vector2 anchor, Vector2 position, Vector2 size) {
    // Every label starts at 40 units. Tests that need another size, wrapping or colour change the
    // returned text before they run the check.
    Text* text = UiBuilder::CreateText(name, parent->transform, content, 40.0f, alignment);
    UiBuilder::RectOf(text->gameObject)->Place(anchor, position, size);
    return text;
  }

  // Members are built in this order, so the engine exists before the canvas is created and
  // outlives the fixture's use of it.
  Engine engine;
  Canvas* canvas = UiBuilder::CreateCanvas("Canvas", 0.0f);
};

TEST_F(LayoutCheckTest, ALabelAndItsAmountSharingARowAreCleanWhenTheirGlyphsStayApart) {
  RectTransform* row = Row();
  // Both rectangles fill the row; only the drawn words decide.
  for (auto [name, content, alignment] :
       {std::tuple{"Label", "HITS DEDUCTION", TextAnchor::MiddleLeft},
        std::tuple{"Count", "-2,147,483,648$", TextAnchor::MiddleRight}}) {
    Text* t = UiBuilder::CreateText(name, row->transform, content, 40.0f, alignment);
    // Both texts get the same rectangle, so a check that compared rectangles would report them.
    // One is aligned left and the other right, which leaves a gap between the words.
    UiBuilder::RectOf(t->gameObject)->Stretch(10.0f);
  }
  // Two lines only once wrapped at the space.
  RectTransform* note = UiBuilder::CreateRect("Note", canvas->transform);
  note->Place({0.5f, 0.0f}, {0.0f, 100.0f}, {300.0f, 130.0f});
  Label(note, "Wrapped", "WRAPPED CAPTION", TextAnchor::MiddleCenter, {0.5f, 0.5f}, {}, {300, 130});
  // Hidden and transparent texts draw nothing, so they overlap nothing.
  Label(row, "Hidden", "HIDDEN WORDS", TextAnchor::MiddleCenter, {0.5f, 0.5f}, {}, {900, 64})
      ->gameObject->SetActive(false);
  Label(row, "Clear", "CLEAR WORDS", TextAnchor::MiddleCenter, {0.5f, 0.5f}, {}, {900, 64})->color =
      Color::Clear();
  // The first two sizes are 16:9 and the last is 4:3, so the layout is also tried in another shape
  // and not just at another scale.
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{800, 600}}) {
    auto issues = LayoutCheck::Run(w, h);
    EXPECT_TRUE(issues.empty()) << w << "x" << h << "\n" << LayoutCheck::Report(issues);
  }
  EXPECT_EQ(engine.GetInput().ScreenWidth(), 1920);  // the screen size is put back
}

TEST_F(LayoutCheckTest, TextsWhoseGlyphsMeetOverlapThoughTheirRectanglesAreApart) {
  struct Case {
    const char* what;
    const char* first;
    float firstSize;
    Vector2 firstAnchor, firstPosition, firstBox;
    Vector2 secondAnchor, secondPosition, secondBox;
  };
  // In the first case the row is 900 wide: a box 450 wide centred 225 from the left edge spans 0
  // to 450, and its mirror image spans 450 to 900. In the second, strips 40 high centred at +20
  // and -20 meet at 0. The boxes touch but never overlap, so only the glyphs can.
  const Case cases[] = {
      // The left half holds the label, the right half the amount; the label does not wrap.
      {"a label running into its amount",
       "A VERY LONG ROUTE INCOME LABEL",
       40.0f,
       {0.0f, 0.5f},
       {225.0f, 0.0f},
       {450.0f, 64.0f},
       {1.0f, 0.5f},
       {-225.0f, 0.0f},
       {450.0f, 64.0f}},
      // A 72-unit title in a 40-unit strip above the caption reaches down into it.
      {"a tall title over its caption",
       "TITLE",
       72.0f,
       {0.5f, 0.5f},
       {0.0f, 20.0f},
       {450.0f, 40.0f},
       {0.5f, 0.5f},
       {0.0f, -20.0f},
       {450.0f, 40.0f}},
  };
  for (const Case& c : cases) {
    RectTransform* row = Row();
    Text* first = Label(row, "Label", c.first, TextAnchor::MiddleLeft, c.firstAnchor,
                        c.firstPosition, c.firstBox);
    // With wrapping on, the long label would break into lines inside its 450 units instead of
    // running into the amount.
    first->wrap = false;
    first->fontSize = c.firstSize;
    Label(row, "Count", "+11,999$", TextAnchor::MiddleLeft, c.secondAnchor, c.secondPosition,
          c.secondBox);
    auto issues = LayoutCheck::Run();
    // Glyphs this large may leave the row as well. Such issues are dropped here, so that the count
    // below is about overlaps alone.
    std::erase_if(issues, [](const LayoutIssue& i) { return i.kind != Kind::Overlap; });
    ASSERT_EQ(issues.size(), 1u) << c.what << "\n" << LayoutCheck::Report(issues);
    EXPECT_EQ(issues[0].path, "Canvas/Row/Label") << c.what;
    EXPECT_EQ(issues[0].otherPath, "Canvas/Row/Count") << c.what;
    EXPECT_NE(LayoutCheck::Report(issues).find(std::string("\"") + c.first + "\""),
              std::string::npos);
    // The row is not destroyed, and the next case puts its own in the same place. Left active, the
    // old texts would overlap the new ones.
    row->gameObject->SetActive(false);
  }
}

TEST_F(LayoutCheckTest, TextsLeavingTheirParentOrTheScreenAreReported) {
  struct Case {
    const char* what;
    const char* content;
    bool wrap;
    Vector2 anchor, position, size;
    Kind kind;
  };
  // Each in a 300x100 button in the middle of the screen.
  const Case cases[] = {
      {"a caption too wide for its button",
       "CONTINUE DRIVING",
       false,
       {0.5f, 0.5f},
       {},
       {300, 100},
       Kind::OutsideParent},
      {"wrapped lines stacked past the button's bottom",
       "ONE TWO THREE FOUR FIVE SIX",
       true,
       {0.5f, 0.5f},
       {},
       {300, 100},
       Kind::OutsideParent},
      {"a caption pushed past the screen's edge",
       "RESET",
       false,
       {1.0f, 0.5f},
       {900, 0},
       {300, 100},
       Kind::OutsideScreen},
  };
  for (const Case& c : cases) {
    RectTransform* button = UiBuilder::CreateRect("Button", canvas->transform);
    button->Place({0.5f, 0.5f}, {}, {300.0f, 100.0f});
    Text* text =
        Label(button, "Caption", c.content, TextAnchor::MiddleCenter, c.anchor, c.position, c.size);
    text->fontSize = 56.0f;
    text->wrap = c.wrap;
    auto issues = LayoutCheck::Run();
    // Exactly one issue per caption. The third sits 150 + 900 = 1050 units right of the button's
    // middle, so it is outside its parent too, yet only OutsideScreen is expected for it.
    ASSERT_EQ(issues.size(), 1u) << c.what << "\n" << LayoutCheck::Report(issues);
    EXPECT_EQ(issues[0].kind, c.kind) << c.what;
    EXPECT_EQ(issues[0].path, "Canvas/Button/Caption") << c.what;
    // Hidden so that the next button, made at the same spot, is checked alone.
    button->gameObject->SetActive(false);
  }
  // A short caption centred in the same button fits.
  RectTransform* button = UiBuilder::CreateRect("Button", canvas->transform);
  button->Place({0.5f, 0.5f}, {}, {300.0f, 100.0f});
  Label(button, "Caption", "RESET", TextAnchor::MiddleCenter, {0.5f, 0.5f}, {}, {300, 100});
  EXPECT_TRUE(LayoutCheck::Run().empty());
}

TEST_F(LayoutCheckTest, ATextWhollyUnderAnOpaquePanelDrawnLaterIsOutOfSight) {
  struct Case {
    const char* what;
    float alpha;
    Vector2 size;
    bool behind;
    bool seen;
  };
  // The row is 900 x 64, so a 1200 x 400 panel covers it whole, while one 200 wide hides just the
  // middle of each line.
  const Case cases[] = {
      {"an opaque panel over both", 1.0f, {1200, 400}, false, false},
      {"a see-through panel", 0.9f, {1200, 400}, false, true},
      {"an opaque panel cutting through them", 1.0f, {200, 400}, false, true},
      {"an opaque panel drawn behind them", 1.0f, {1200, 400}, true, true},
  };
  for (const Case& c : cases) {
    RectTransform* row = Row();
    // Both texts are centred in the same box, so they overlap in every case. The list can be empty
    // only when the check counts them as out of sight.
    Label(row, "A", "FIRST WORDS", TextAnchor::MiddleCenter, {0.5f, 0.5f}, {}, {900, 64});
    Label(row, "B", "SECOND WORDS", TextAnchor::MiddleCenter, {0.5f, 0.5f}, {}, {900, 64});
    Image* panel = UiBuilder::CreateImage("Panel", canvas->transform, Color(0, 0, 0, c.alpha));
    UiBuilder::RectOf(panel->gameObject)->sizeDelta = c.size;
    // Siblings are drawn in order, so the first one lies beneath the row and hides nothing.
    if (c.behind) panel->transform->SetAsFirstSibling();
    auto issues = LayoutCheck::Run();
    EXPECT_EQ(issues.empty(), !c.seen) << c.what;
    // A panel across the middle of a line cuts it.
    const bool cut = c.alpha == 1.0f && !c.behind && c.size.x < 900;
    EXPECT_EQ(!issues.empty() && issues[0].kind == Kind::PartlyCovered, cut)
        << c.what << "\n"
        << LayoutCheck::Report(issues);
    row->gameObject->SetActive(false);
    panel->gameObject->SetActive(false);
  }
}

TEST_F(LayoutCheckTest, TheConsoleCommandPrintsTheReportAndNamesABadSize) {
  RectTransform* row = Row();
  Text* label = Label(row, "Label", "A LABEL FAR TOO LONG FOR ITS ROW OF NINE HUNDRED UNITS",
                      TextAnchor::MiddleLeft, {0.5f, 0.5f}, {}, {900.0f, 64.0f});
  label->wrap = false;
  // Called for its effect alone; the result is not used. It comes before the first ui.layout
  // command.
  UiSystem::Get();
  Console& console = engine.GetConsole();
  ConsoleResult result = console.Execute("ui.layout");
  // Finding an issue makes the command itself fail, so a script can go by the result without
  // reading the text.
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.output.find("outside its parent: 'Canvas/Row/Label'"), std::string::npos)
      << result.output;
  // The same label, still unwrapped, now fits its row, so the second run has nothing to report.
  label->text = "SHORT";
  ConsoleResult clean = console.Execute("ui.layout 800 600");
  EXPECT_TRUE(clean.ok);
  EXPECT_NE(clean.output.find("no text overlaps"), std::string::npos);
  // A missing height, a height that is not a number and a negative width. Each must be refused
  // with a message that names the command.
  for (const char* bad : {"ui.layout 800", "ui.layout 800 tall", "ui.layout -5 600"}) {
    ConsoleResult r = console.Execute(bad);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_NE(r.output.find("ui.layout"), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace wh
