// The check walks the canvases as the renderer does, so hidden elements, transparent groups and
// scroll-view clipping count the same way. A text wholly under an opaque rectangle drawn after it
// (a panel over the driving view) is out of sight and not judged; one partly under it is cut off. A
// text clipped by a scroll view is judged by what the view lets through; its parent (the scrolling
// content) may hold it partly out of sight.
#include "platform/ui/LayoutCheck.h"

#include <fmt/format.h>

#include <charconv>

#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

namespace wh {
namespace {

struct Placed {
  size_t order = 0;  // draw order among the visited elements
  std::string path;
  std::string text;
  Rect drawn;
  // Stays false for a text clipped by a scroll view and for one whose parent object has no
  // RectTransform; Run then skips the parent test.
  bool hasParent = false;
  Rect parent;
  std::string parentPath;
};

std::string PathOf(const GameObject* object) {
  std::string path = object->name;
  for (const GameObject* o = object->ParentObject(); o; o = o->ParentObject()) {
    path = o->name + "/" + path;
  }
  return path;
}

// Rectangles that don't meet give a zero width or height, not a negative one, because the far
// corner is held at or beyond the near one: spans 0..10 and 20..30 give x0 = 20 and x1 = 10, so
// the width is 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
  float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

bool Inside(const Rect& inner, const Rect& outer) {
  const float s = LayoutCheck::kSlack;
  return inner.XMin() >= outer.XMin() - s && inner.XMax() <= outer.XMax() + s &&
         inner.YMin() >= outer.YMin() - s && inner.YMax() <= outer.YMax() + s;
}

// The shared area must exceed the slack on both axes, so texts that merely touch, or share a strip
// 40 wide and 0.5 high, do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  Rect both = Intersect(a, b);
  return both.width > LayoutCheck::kSlack && both.height > LayoutCheck::kSlack;
}

// Null when the node shows no text. The group alpha and the text's own alpha are tested apart, so
// either one at zero hides it.
const Text* VisibleText(const UiSystem::Node& node) {
  if (!node.rect || node.alpha <= 0.0f) return nullptr;
  const Text* text = node.object->GetComponent<Text>();
  if (!text || !text->IsEnabled() || text->color.a <= 0.0f) return nullptr;
  return text;
}

// An opaque rectangle (a panel's background) hides whatever was drawn before it underneath.
struct Cover {
  size_t order = 0;
  Rect rect;
  std::string path;
};

// The image's alpha times the node's must be practically 1, so a full-colour panel in a group at
// 0.9 covers nothing. An image without a sprite counts as a rectangle. A turned one is refused
// because it does not fill its upright rectangle.
bool IsOpaqueRectangle(const UiSystem::Node& node) {
  if (!node.rect) return false;
  const Image* image = node.object->GetComponent<Image>();
  if (!image || !image->IsEnabled() || image->color.a * node.alpha < 0.999f) return false;
  if (image->type == Image::Type::Filled && image->FillAmount() < 1.0f) return false;
  const Sprite::Shape shape = image->sprite ? image->sprite->GetShape() : Sprite::Shape::Rectangle;
  return (shape == Sprite::Shape::Rectangle || shape == Sprite::Shape::RoundedRectangle) &&
         image->transform->LocalEulerAngles().z == 0.0f;
}

// The first opaque rectangle drawn after the text that overlaps it, or null.
const Cover* CoverOver(const Placed& text, const std::vector<Cover>& covers) {
  for (const Cover& c : covers) {
    // Texts wholly under one later cover were already dropped by PlacedTexts, so an overlap found
    // here means a partial cover.
    if (c.order > text.order && Overlap(text.drawn, c.rect)) return &c;
  }
  return nullptr;
}

// A single cover has to hold the whole text; one that lies half under each of two panels is kept
// and judged.
bool Hidden(const Placed& text, const std::vector<Cover>& covers) {
  for (const Cover& c : covers) {
    if (c.order > text.order && Inside(text.drawn, c.rect)) return true;
  }
  return false;
}

struct Drawn {
  std::vector<Placed> texts;
  std::vector<Cover> covers;
};

// Gathers texts and covers in one walk, so that their order numbers can be compared.
Drawn PlacedTexts() {
  Drawn drawn;
  std::vector<Placed>& placed = drawn.texts;
  std::vector<Cover>& covers = drawn.covers;
  TextLayout layout;
  size_t order = 0;
  UiSystem::Get().ForEachNode([&](const UiSystem::Node& node) {
    // Counted before any early return, so every visited node takes a number. An image and a text
    // on the same object share theirs, and the strict comparison in Hidden and CoverOver keeps a
    // background from covering its own text.
    ++order;
    if (IsOpaqueRectangle(node)) {
      // Only the part of the rectangle that its scroll view lets through can hide anything.
      covers.push_back({order,
                        node.clipped ? Intersect(node.screenRect, node.clip) : node.screenRect,
                        PathOf(node.object)});
    }
    const Text* text = VisibleText(node);
    if (!text) return;
    // The layout object is reused from node to node, so it must be built for this text before it
    // is asked what it draws.
    layout.Build(*text, node.screenRect);
    if (!layout.DrawsAnything()) return;
    Placed p;
    p.order = order;
    p.path = PathOf(node.object);
    p.text = RichText::StripTags(text->text);
    p.drawn = layout.DrawnRect();
    if (node.clipped) {
      p.drawn = Intersect(p.drawn, node.clip);
      // Scrolled wholly out of view, so there is nothing to judge.
      if (p.drawn.width <= 0.0f || p.drawn.height <= 0.0f) return;
    } else if (RectTransform* parent = node.rect->ParentRectTransform()) {
      p.hasParent = true;
      p.parent = parent->ScreenRect();
      p.parentPath = PathOf(parent->gameObject);
    }
    placed.push_back(std::move(p));
  });
  // This has to wait until the walk ends, because the covers that hide a text are visited after
  // it. The remaining texts keep their draw order, which Run relies on.
  std::erase_if(placed, [&](const Placed& p) { return Hidden(p, covers); });
  return drawn;
}

const char* KindName(LayoutIssue::Kind kind) {
  switch (kind) {
    case LayoutIssue::Kind::Overlap:
      return "overlap";
    case LayoutIssue::Kind::OutsideParent:
      return "outside its parent";
    case LayoutIssue::Kind::OutsideScreen:
      return "off the screen";
    case LayoutIssue::Kind::PartlyCovered:
      return "cut off";
  }
  return "";
}

// Position, then size, in whole pixels: a rectangle at (10.4, 20) sized 300 by 40 prints as [10,20
// 300x40].
std::string Box(const Rect& r) {
  return fmt::format("[{:.0f},{:.0f} {:.0f}x{:.0f}]", r.x, r.y, r.width, r.height);
}

}  // namespace

// The first part is common to all kinds; the kind then decides which of the other fields are
// filled and worth printing. A text off the left edge of an 800 by 600 screen ends with "leaves
// the screen [0,0 800x600]".
std::string LayoutIssue::Describe() const {
  std::string line = fmt::format("{}: '{}' \"{}\" {}", KindName(kind), path, text, Box(drawn));
  switch (kind) {
    case Kind::Overlap:
      return line + fmt::format(" over '{}' \"{}\" {}", otherPath, otherText, Box(other));
    case Kind::OutsideParent:
      return line + fmt::format(" leaves '{}' {}", otherPath, Box(other));
    case Kind::OutsideScreen:
      return line + fmt::format(" leaves the screen {}", Box(other));
    case Kind::PartlyCovered:
      return line + fmt::format(" partly under '{}' {}", otherPath, Box(other));
  }
  return line;
}

std::vector<LayoutIssue> LayoutCheck::Run() {
  const InputState& input = Engine::Current().GetInput();
  const Rect screen(0.0f, 0.0f, static_cast<float>(input.ScreenWidth()),
                    static_cast<float>(input.ScreenHeight()));
  // Kept for the whole loop, since CoverOver returns pointers into its covers.
  Drawn drawn = PlacedTexts();
  const std::vector<Placed>& texts = drawn.texts;
  std::vector<LayoutIssue> issues;
  for (size_t i = 0; i < texts.size(); ++i) {
    const Placed& a = texts[i];
    // The three tests form one chain, so a text gets at most one of these issues, the screen
    // first, then the parent, then a cover. Overlaps are added on top of that.
    if (!Inside(a.drawn, screen)) {
      issues.push_back({LayoutIssue::Kind::OutsideScreen, a.path, a.text, a.drawn, {}, {}, screen});
    } else if (a.hasParent && !Inside(a.drawn, a.parent)) {
      issues.push_back(
          {LayoutIssue::Kind::OutsideParent, a.path, a.text, a.drawn, a.parentPath, {}, a.parent});
    } else if (const Cover* cover = CoverOver(a, drawn.covers)) {
      issues.push_back({LayoutIssue::Kind::PartlyCovered,
                        a.path,
                        a.text,
                        a.drawn,
                        cover->path,
                        {},
                        cover->rect});
    }
    // Starting after i reports each pair once, with the later-drawn text as the other: three texts
    // that all overlap one another give three issues.
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const Placed& b = texts[j];
      if (Overlap(a.drawn, b.drawn)) {
        issues.push_back(
            {LayoutIssue::Kind::Overlap, a.path, a.text, a.drawn, b.path, b.text, b.drawn});
      }
    }
  }
  return issues;
}

std::vector<LayoutIssue> LayoutCheck::Run(int screenWidth, int screenHeight) {
  InputState& input = Engine::Current().GetInput();
  // Read before the new size overwrites them. The size lives in the engine's shared input, so it
  // must be put back once the check has run.
  const int width = input.ScreenWidth(), height = input.ScreenHeight();
  input.SetScreenSize(screenWidth, screenHeight);
  std::vector<LayoutIssue> issues = Run();
  input.SetScreenSize(width, height);
  return issues;
}

std::string LayoutCheck::Report(const std::vector<LayoutIssue>& issues) {
  if (issues.empty())
    return "layout: no text overlaps another, leaves its parent or the screen, or is cut off";
  std::string report =
      fmt::format("layout: {} issue{}", issues.size(), issues.size() == 1 ? "" : "s");
  for (const LayoutIssue& issue : issues) report += "\n  " + issue.Describe();
  return report;
}

void LayoutCheck::RegisterConsoleCommand(Console& console) {
  console.Register(
      "ui.layout",
      "ui.layout [WIDTH HEIGHT]  - texts of the open scene that overlap, leave their parent or "
      "the screen (at the current size, or at WIDTH x HEIGHT pixels)",
      [](const std::vector<std::string>& args) -> ConsoleResult {
        // Fails when there is anything to mend, so that a scripted run can require a clean
        // layout.
        auto result = [](const std::vector<LayoutIssue>& issues) {
          return ConsoleResult{issues.empty(), Report(issues)};
        };
        if (args.empty()) return result(Run());
        int size[2] = {0, 0};
        // With any count but two the loop body never runs, and the count check below answers
        // instead.
        for (size_t i = 0; i < 2 && args.size() == 2; ++i) {
          const std::string& a = args[i];
          auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), size[i]);
          // The whole argument must be a positive number: "800px" stops at the p, "0" and "-5"
          // fail the sign test, and a number too large for an int sets ec.
          if (ec != std::errc() || end != a.data() + a.size() || size[i] <= 0) {
            return {false, fmt::format("ui.layout: '{}' is not a screen size in pixels", a)};
          }
        }
        if (args.size() != 2) return {false, "ui.layout takes no size, or a WIDTH and a HEIGHT"};
        return result(Run(size[0], size[1]));
      });
}

}  // namespace wh
