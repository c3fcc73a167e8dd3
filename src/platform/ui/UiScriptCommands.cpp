// The interface's script commands. Each pushes device-like pointer events at the element's
// screen centre and runs frames, so routing, capture and listeners work exactly as in play.
#include "platform/ui/UiScriptCommands.h"

#include <charconv>

#include "platform/core/Engine.h"
#include "platform/core/NumberParsing.h"
#include "platform/core/ScriptRunner.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace wh {
namespace {

// The moves are spread over this many frames, so a drag handler sees gradual deltas and not a
// single jump.
constexpr int kDragSteps = 6;

// The whole text must be one integer: "-1" gives -1, while "2x", an empty text or a value too
// large for int gives nullopt.
std::optional<int> Integer(const std::string& text) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

// Checks the optional pointer id at `index` and numbers before it.
ScriptRunner::Validator Checks(size_t numbersFrom, size_t numberCount, size_t idIndex) {
  // Arguments past the end of the list are skipped, so optional ones may be left out. Checks(0, 0,
  // 1) tests only a pointer id in a[1]; Checks(1, 2, 3) tests the numbers in a[1] and a[2] and the
  // id in a[3].
  return [=](const ScriptRunner&, const ScriptRunner::Args& a) -> std::string {
    for (size_t i = numbersFrom; i < numbersFrom + numberCount && i < a.size(); ++i) {
      if (!ParseFiniteFloat(a[i])) return fmt::format("'{}' is not a number", a[i]);
    }
    if (idIndex < a.size() && !Integer(a[idIndex])) {
      return fmt::format("pointer id must be a whole number, got '{}'", a[idIndex]);
    }
    return {};
  };
}

// Dereferences without a test, so the command must be registered with a Checks whose idIndex is
// the same index.
int PointerId(const ScriptRunner::Args& a, size_t index) {
  return index < a.size() ? *Integer(a[index]) : -1;
}

// The element's screen centre, or a failure naming what is wrong.
std::optional<Vector2> Centre(ScriptRunner& r, const std::string& path, std::string& error) {
  GameObject* o = r.ResolvePath(path);
  if (!o) {
    error = fmt::format("no object at '{}'", path);
    return std::nullopt;
  }
  // The canvas traversal skips inactive objects, so a press here could only land on something
  // else; failing early names the real cause.
  if (!o->ActiveInHierarchy()) {
    error = fmt::format("'{}' is not active", path);
    return std::nullopt;
  }
  auto* rect = o->GetComponent<RectTransform>();
  if (!rect) {
    error = fmt::format("'{}' is not an interface element (no RectTransform)", path);
    return std::nullopt;
  }
  return rect->ScreenRect().Center();
}

// Names what the raycast finds, which need not be the element the script asked for: a covering
// element shows up here while the step still passes.
std::string HitNote(const Vector2& at) {
  GameObject* hit = UiSystem::Get().Raycast(at);
  return fmt::format("  pointer at ({:.0f}, {:.0f}) over '{}'", at.x, at.y,
                     hit ? hit->name : "nothing");
}

// One event per frame: the event is queued first, then the frame's BeginFrame routes it and the
// updates run before the next event. A click therefore takes two frames and a drag eight.
void Push(ScriptRunner& r, int id, PointerEvent::Phase phase, const Vector2& at) {
  r.GetEngine().GetInput().PushPointer({id, phase, at});
  r.GetEngine().RunFrame();
}

}  // namespace

void RegisterUiScriptExtensions(ScriptRunner& runner) {
  runner.AddCommand(
      "pointer-down", 1, 2,
      "pointer-down PATH [POINTER]  - press at the element's centre (mouse -1 by default)",
      [](ScriptRunner& r, const ScriptRunner::Args& a) {
        std::string error;
        auto at = Centre(r, a[0], error);
        if (!at) return ScriptStep::Fail(error);
        // Taken before the press, because handlers may move or hide what is under the point.
        std::string note = HitNote(*at);
        Push(r, PointerId(a, 1), PointerEvent::Phase::Down, *at);
        return ScriptStep::Pass(note);
      },
      Checks(0, 0, 1));
  runner.AddCommand(
      "pointer-up", 1, 2, "pointer-up PATH [POINTER]  - release at the element's centre",
      [](ScriptRunner& r, const ScriptRunner::Args& a) {
        std::string error;
        // The centre is that of the element named now. Naming a different one from the pressed
        // element releases there, and a click follows only if that point is still over the pressed
        // object.
        auto at = Centre(r, a[0], error);
        if (!at) return ScriptStep::Fail(error);
        Push(r, PointerId(a, 1), PointerEvent::Phase::Up, *at);
        return ScriptStep::Pass();
      },
      Checks(0, 0, 1));
  runner.AddCommand(
      "click", 1, 2, "click PATH [POINTER]  - press and release at the element's centre",
      [](ScriptRunner& r, const ScriptRunner::Args& a) {
        std::string error;
        auto at = Centre(r, a[0], error);
        if (!at) return ScriptStep::Fail(error);
        std::string note = HitNote(*at);
        int id = PointerId(a, 1);
        Push(r, id, PointerEvent::Phase::Down, *at);
        Push(r, id, PointerEvent::Phase::Up, *at);
        return ScriptStep::Pass(note);
      },
      Checks(0, 0, 1));
  runner.AddCommand(
      "drag", 3, 4,
      "drag PATH DX DY [POINTER]  - press at the centre, move by DX, DY screen pixels over a few "
      "frames, release",
      [](ScriptRunner& r, const ScriptRunner::Args& a) {
        std::string error;
        auto at = Centre(r, a[0], error);
        if (!at) return ScriptStep::Fail(error);
        std::string note = HitNote(*at);
        // Checks(1, 2, 3) has to have accepted both numbers, since they are dereferenced untested.
        Vector2 delta{*ParseFiniteFloat(a[1]), *ParseFiniteFloat(a[2])};
        int id = PointerId(a, 3);
        Push(r, id, PointerEvent::Phase::Down, *at);
        // Each move is measured from the start point: with DX 90 the offsets are 15, 30 and so on
        // up to 90. The cast matters, as integer division would give 0 until the last step.
        for (int i = 1; i <= kDragSteps; ++i) {
          Push(r, id, PointerEvent::Phase::Move,
               *at + delta * (static_cast<float>(i) / kDragSteps));
        }
        // The last move already reached this point, so the release adds no further movement.
        Push(r, id, PointerEvent::Phase::Up, *at + delta);
        return ScriptStep::Pass(note);
      },
      Checks(1, 2, 3));
  runner.AddProbe([](GameObject& object, ScriptProbe& probe) {
    if (auto* text = object.GetComponent<Text>()) probe.text = text->text;
    if (auto* image = object.GetComponent<Image>(); image && image->type == Image::Type::Filled) {
      probe.fill = image->FillAmount();
    }
  });
}

}  // namespace wh
