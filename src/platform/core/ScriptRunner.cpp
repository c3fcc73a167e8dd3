// The built-in script commands. Every line is checked before the first one runs, so a typo
// on line 40 is reported at once instead of after a long run.
#include "platform/core/ScriptRunner.h"

#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/NumberParsing.h"
#include "platform/store/KeyValueStore.h"

namespace wh {
namespace {

// Longest run one line may ask for: a day of game time, or a million frames (over four hours
// at 60 frames a second). Anything longer is a typo, not a test.
constexpr double kMaximumWaitSeconds = 86400.0;
constexpr long long kMaximumFrames = 1000000;

// Joins with single spaces: {"title", "two", "words"} from index 1 gives "two words". An index
// past the end gives an empty string.
std::string JoinFrom(const ScriptRunner::Args& args, size_t first) {
  std::string joined;
  for (size_t i = first; i < args.size(); ++i) {
    if (i > first) joined += ' ';
    joined += args[i];
  }
  return joined;
}

// Like the other validators, returns an empty string when the argument is fine. Both 0 and 86400
// are accepted. The wait commands dereference the parsed number without a check because this has
// already run.
std::string ExpectSeconds(const ScriptRunner::Args& args) {
  auto seconds = ParseFiniteNumber(args[0]);
  if (!seconds || *seconds < 0.0 || *seconds > kMaximumWaitSeconds) {
    return fmt::format("seconds must be a number from 0 to {}, got '{}'", kMaximumWaitSeconds,
                       args[0]);
  }
  return {};
}

// A missing argument passes here, because the argument count is checked separately in Validate.
std::string ExpectBool(const ScriptRunner::Args& args, size_t index) {
  if (index < args.size() && args[index] != "true" && args[index] != "false") {
    return fmt::format("expected true or false, got '{}'", args[index]);
  }
  return {};
}

// The key commands dereference KeyFromName directly and depend on this having refused unknown
// names.
std::string ExpectKey(const ScriptRunner::Args& args) {
  if (!args.empty() && !KeyFromName(args[0])) return fmt::format("unknown key '{}'", args[0]);
  return {};
}

// Stored values compare as numbers when both sides are numbers, else as text.
bool StoredValueMatches(const std::string& found, const std::string& expected) {
  auto a = ParseFiniteNumber(found);
  auto b = ParseFiniteNumber(expected);
  // The tolerance is relative for large values and absolute for small ones: expecting 2000 allows
  // a difference of 0.2, expecting 0.5 allows 0.0001.
  if (a && b) return std::fabs(*a - *b) <= 1e-4 * std::max(1.0, std::fabs(*b));
  return found == expected;
}

}  // namespace

// One log capture is made with the runner and nothing here resets it between scripts, so
// log-expect asks the same capture in every Run.
ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out)
    : engine_(engine), out_(out), log_(std::make_unique<LogCapture>()) {
  AddBuiltins();
}

ScriptRunner::~ScriptRunner() = default;

// The limits are inclusive and do not count the command name. Adding a name that exists replaces
// its entry, built-in commands included.
void ScriptRunner::AddCommand(std::string name, int minArgs, int maxArgs, std::string usage,
                              Command command, Validator validator) {
  commands_[std::move(name)] =
      Entry{minArgs, maxArgs, std::move(usage), std::move(command), std::move(validator)};
}

void ScriptRunner::AddProbe(Probe probe) {
  probes_.push_back(std::move(probe));
}

GameObject* ScriptRunner::ResolvePath(std::string_view path) const {
  (void)engine_;
  return GameObject::Find(path);
}

// The probes fill one shared result in the order they were added, so a later probe can overwrite
// an earlier one's field. Fields that no probe sets stay as ScriptProbe starts them.
ScriptProbe ScriptRunner::ProbeObject(GameObject& object) const {
  ScriptProbe probe;
  for (auto& p : probes_) p(object, probe);
  return probe;
}

std::string ScriptRunner::Describe(std::string_view path, GameObject& object) const {
  nlohmann::json j;
  j["path"] = std::string(path);
  j["active"] = object.ActiveInHierarchy();
  Vector3 p = object.transform->Position();
  // Widens to double before scaling, so 0.1f is printed as 0.1 and not with the float's trailing
  // digits. 1.23456 becomes 1.235.
  auto round3 = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
  j["position"] = {round3(p.x), round3(p.y), round3(p.z)};
  j["yaw"] = round3(object.transform->EulerAngles().y);
  ScriptProbe probe = ProbeObject(object);
  // The optional keys appear only when a probe supplied them, so a reader of the JSON must accept
  // their absence.
  if (probe.text) j["text"] = *probe.text;
  if (probe.fill) j["fill"] = round3(*probe.fill);
  if (probe.speed) j["speed"] = round3(*probe.speed);
  return j.dump();
}

// Tests the condition before each frame, so one that already holds costs no frame, and once more
// after the last. A quit request stops the frames early, and the result is then whatever the
// condition says.
bool ScriptRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    if (engine_.QuitRequested()) return done();
    engine_.RunFrame();
  }
  return done();
}

// ReadLines runs the argument count check and the validator for the whole script before any
// command runs. The commands therefore index their arguments and dereference parse results
// unchecked; loosening a validator means adding checks to its command.
void ScriptRunner::AddBuiltins() {
  AddCommand(
      "scene", 1, 1, "scene NAME  - load the scene replacing all, run until it has started",
      [](ScriptRunner& r, const Args& a) {
        auto op = r.engine_.Scenes().LoadSceneAsync(a[0]);
        if (!op) return ScriptStep::Fail(fmt::format("scene '{}' could not be loaded", a[0]));
        // The frame limit ends the script when a load never finishes, for example one stuck behind
        // a held-back load. As a load runs SceneBuild::kItemsPerFrame items a frame, a scene with
        // more items than the limit allows fails here too.
        if (!r.RunUntil([&] { return op->IsDone(); }, 10000)) {
          return ScriptStep::Fail(fmt::format("scene '{}' did not finish loading", a[0]));
        }
        r.engine_.RunFrame();  // Start and the first per-frame update
        return ScriptStep::Pass();
      },
      [](const ScriptRunner& r, const Args& a) -> std::string {
        // Scenes must be registered before the script is checked, not just before this line runs.
        return r.engine_.Scenes().GetSceneByName(a[0]) ? ""
                                                       : fmt::format("unknown scene '{}'", a[0]);
      });
  AddCommand(
      "frames", 1, 1, "frames N  - run N frames",
      [](ScriptRunner& r, const Args& a) {
        // The narrowing to int cannot overflow, since the validator caps the count at
        // kMaximumFrames.
        r.engine_.RunFrames(static_cast<int>(*ParseWholeNumber(a[0])));
        return ScriptStep::Pass();
      },
      [](const ScriptRunner&, const Args& a) -> std::string {
        auto n = ParseWholeNumber(a[0]);
        if (n && *n >= 0 && *n <= kMaximumFrames) return "";
        return fmt::format("frame count must be a whole number from 0 to {}, got '{}'",
                           kMaximumFrames, a[0]);
      });
  AddCommand(
      "wait", 1, 1, "wait SECONDS  - run until this much game time has passed",
      [](ScriptRunner& r, const Args& a) {
        Clock& clock = r.engine_.GetClock();
        // The small allowance absorbs rounding in summed frame times; without it a sum landing
        // just short of the end would cost one more frame.
        const double end = clock.Time() + *ParseFiniteNumber(a[0]) - 1e-9;
        double lastTime = clock.Time();
        int frozenFrames = 0;
        while (clock.Time() < end) {
          if (r.engine_.QuitRequested()) return ScriptStep::Fail("the game quit while waiting");
          r.engine_.RunFrame();
          // Counts frames in a row without game time, and any advance resets it. A pause of up to
          // 600 frames is tolerated and the 601st fails the line, so a time scale of 0 cannot hang
          // the script.
          frozenFrames = clock.Time() > lastTime ? 0 : frozenFrames + 1;
          lastTime = clock.Time();
          if (frozenFrames > 600) {
            return ScriptStep::Fail("game time is frozen (time scale 0); use wait-real");
          }
        }
        return ScriptStep::Pass();
      },
      [](const ScriptRunner&, const Args& a) { return ExpectSeconds(a); });
  AddCommand(
      "wait-real", 1, 1, "wait-real SECONDS  - run until this much unscaled time has passed",
      [](ScriptRunner& r, const Args& a) {
        // Needs no frozen-time check like the one in wait, because unscaled time goes on while the
        // time scale is 0.
        r.engine_.RunFor(*ParseFiniteNumber(a[0]));
        return ScriptStep::Pass();
      },
      [](const ScriptRunner&, const Args& a) { return ExpectSeconds(a); });
  AddCommand(
      "press", 1, 1, "press KEY  - hold a key from the next frame on",
      [](ScriptRunner& r, const Args& a) {
        // Runs no frame itself, so several keys can be pressed on successive lines and go down
        // together in the next frame. The key stays held until a release or tap line lets it go.
        r.engine_.GetInput().PressKey(*KeyFromName(a[0]));
        return ScriptStep::Pass();
      },
      [](const ScriptRunner&, const Args& a) { return ExpectKey(a); });
  AddCommand(
      "release", 1, 1, "release KEY  - let go of a key",
      [](ScriptRunner& r, const Args& a) {
        r.engine_.GetInput().ReleaseKey(*KeyFromName(a[0]));
        return ScriptStep::Pass();
      },
      [](const ScriptRunner&, const Args& a) { return ExpectKey(a); });
  AddCommand(
      "tap", 1, 1, "tap KEY  - press a key for one frame",
      [](ScriptRunner& r, const Args& a) {
        Key key = *KeyFromName(a[0]);
        r.engine_.GetInput().PressKey(key);
        // One frame runs with the key down and a second after its release, so the next script line
        // starts with the release already processed.
        r.engine_.RunFrame();
        r.engine_.GetInput().ReleaseKey(key);
        r.engine_.RunFrame();
        return ScriptStep::Pass();
      },
      [](const ScriptRunner&, const Args& a) { return ExpectKey(a); });
  // The high argument limit lets a string value contain spaces, as the words after the type are
  // joined again. For int and float the validator insists on exactly one word.
  AddCommand(
      "store-set", 3, 1000, "store-set KEY int|float|string VALUE  - write the progress store",
      [](ScriptRunner& r, const Args& a) {
        KeyValueStore& store = r.engine_.Store();
        std::string value = JoinFrom(a, 2);
        if (a[1] == "int") {
          // The validator has checked the 32-bit range, so this cast keeps the value.
          store.SetInt(a[0], static_cast<int>(*ParseWholeNumber(value)));
        } else if (a[1] == "float") {
          store.SetFloat(a[0], *ParseFiniteFloat(value));
        } else {
          store.SetString(a[0], value);
        }
        return ScriptStep::Pass();
      },
      [](const ScriptRunner&, const Args& a) -> std::string {
        if (a[1] == "int") {
          auto v = ParseWholeNumber(a[2]);
          // The count is tested as well because only a[2] is parsed: "int 1 2" would otherwise
          // pass here and then fail to parse when the command joins the words to "1 2".
          if (a.size() != 3 || !v || *v < INT32_MIN || *v > INT32_MAX) {
            return fmt::format("'{}' is not a 32-bit whole number", JoinFrom(a, 2));
          }
          return {};
        }
        if (a[1] == "float") {
          if (a.size() != 3) return "a float is one number";
          return ParseFiniteFloat(a[2]) ? "" : fmt::format("'{}' is not a finite float", a[2]);
        }
        if (a[1] == "string") return {};
        return fmt::format("type must be int, float or string, got '{}'", a[1]);
      });
  // Has no validator, since any text may be expected. A key that is not in the store fails the
  // line, whatever value was expected.
  AddCommand(
      "expect-store", 2, 1000, "expect-store KEY VALUE  - the stored value equals VALUE",
      [](ScriptRunner& r, const Args& a) {
        std::string expected = JoinFrom(a, 1);
        auto found = r.engine_.Store().ValueAsText(a[0]);
        if (!found)
          return ScriptStep::Fail(
              fmt::format("{}: expected {}, found no such key", a[0], expected));
        if (!StoredValueMatches(*found, expected)) {
          return ScriptStep::Fail(fmt::format("{}: expected {}, found {}", a[0], expected, *found));
        }
        return ScriptStep::Pass();
      });
  AddCommand(
      "expect-active", 2, 2,
      "expect-active PATH true|false  - the object is (not) active in the hierarchy",
      [](ScriptRunner& r, const Args& a) {
        GameObject* o = r.ResolvePath(a[0]);
        if (!o) return ScriptStep::Fail(fmt::format("no object at '{}'", a[0]));
        // The validator lets only "true" and "false" through, so anything else here means false.
        bool expected = a[1] == "true";
        if (o->ActiveInHierarchy() != expected) {
          return ScriptStep::Fail(fmt::format("'{}': expected active {}, found {}", a[0], a[1],
                                              o->ActiveInHierarchy() ? "true" : "false"));
        }
        return ScriptStep::Pass();
      },
      [](const ScriptRunner&, const Args& a) { return ExpectBool(a, 1); });
  AddCommand("expect-text", 2, 1000, "expect-text PATH TEXT  - the object's text equals TEXT",
             [](ScriptRunner& r, const Args& a) {
               GameObject* o = r.ResolvePath(a[0]);
               if (!o) return ScriptStep::Fail(fmt::format("no object at '{}'", a[0]));
               std::string expected = JoinFrom(a, 1);
               ScriptProbe probe = r.ProbeObject(*o);
               if (!probe.text) return ScriptStep::Fail(fmt::format("'{}' has no text", a[0]));
               // The comparison is exact, including case, and the expected side has single spaces
               // between its words.
               if (*probe.text != expected) {
                 return ScriptStep::Fail(fmt::format("'{}': expected text \"{}\", found \"{}\"",
                                                     a[0], expected, *probe.text));
               }
               return ScriptStep::Pass();
             });
  AddCommand("expect-url", 1, 1,
             "expect-url URL  - the last link handed to the desktop (or recorded) is URL",
             [](ScriptRunner& r, const Args& a) {
               const std::vector<std::string>& opened = r.engine_.App().OpenedUrls();
               // Tested first because back() on an empty vector is undefined. Only the latest link
               // counts; an earlier match does not pass.
               if (opened.empty()) return ScriptStep::Fail("no link has been opened");
               if (opened.back() != a[0]) {
                 return ScriptStep::Fail(
                     fmt::format("expected the link \"{}\", found \"{}\"", a[0], opened.back()));
               }
               return ScriptStep::Pass();
             });
  AddCommand("print", 1, 1, "print PATH  - one JSON line describing the object",
             [](ScriptRunner& r, const Args& a) {
               GameObject* o = r.ResolvePath(a[0]);
               if (!o) return ScriptStep::Fail(fmt::format("no object at '{}'", a[0]));
               // The JSON travels as the step's message, which Run prints on a line of its own.
               return ScriptStep::Pass(r.Describe(a[0], *o));
             });
  AddCommand("log-expect", 1, 1000, "log-expect TEXT  - a log line containing TEXT was written",
             [](ScriptRunner& r, const Args& a) {
               std::string text = JoinFrom(a, 0);
               if (!r.log_->Contains(text)) {
                 return ScriptStep::Fail(
                     fmt::format("expected a log line containing \"{}\", found none", text));
               }
               return ScriptStep::Pass();
             });
  AddCommand(
      "screenshot", 1, 1, "screenshot FILE  - window runs: draw a frame and save it as PNG",
      [](ScriptRunner& r, const Args& a) {
        // An empty string from the taker means success; anything else is the reason for the
        // failure.
        if (std::string error = r.screenshotTaker_(a[0]); !error.empty()) {
          return ScriptStep::Fail(fmt::format("screenshot {}: {}", a[0], error));
        }
        return ScriptStep::Pass(fmt::format("screenshot saved to {}", a[0]));
      },
      [](const ScriptRunner& r, const Args&) -> std::string {
        // Tested while the script is read, so the taker must be set before Run or Check. It also
        // keeps the command from calling an empty std::function, which would throw.
        if (r.screenshotTaker_) return {};
        return "a screenshot needs a window, and this run is headless (run without --headless; "
               "where there is no display, under xvfb-run)";
      });
  AddCommand("console", 1, 1000, "console NAME [ARGS...]  - run a developer-console command",
             [](ScriptRunner& r, const Args& a) {
               // The first word names the console command and the rest are its arguments. The
               // minimum of one argument keeps begin() + 1 valid.
               Args rest(a.begin() + 1, a.end());
               ConsoleResult result = r.engine_.GetConsole().Execute(a[0], rest);
               if (!result.ok) return ScriptStep::Fail(result.output);
               return ScriptStep::Pass(result.output);
             });
}

// The count is checked before the validator runs, so a validator may index up to the command's
// minimum without looking at the size. An empty result means the line is good.
std::string ScriptRunner::Validate(const Line& line) const {
  auto it = commands_.find(line.name);
  if (it == commands_.end()) return fmt::format("unknown command '{}'", line.name);
  const Entry& e = it->second;
  int n = static_cast<int>(line.args.size());
  if (n < e.minArgs || n > e.maxArgs) return fmt::format("usage: {}", e.usage);
  if (e.validator) return e.validator(*this, line.args);
  return {};
}

// Stops at the first malformed line and returns nothing, so a caller never gets part of a script.
// A script with only blank and comment lines gives an empty list, which Run counts as passed.
std::optional<std::vector<ScriptRunner::Line>> ScriptRunner::ReadLines(
    std::istream& script, std::string_view sourceName) const {
  std::vector<Line> lines;
  std::string text;
  int number = 0;
  while (std::getline(script, text)) {
    ++number;
    // getline leaves the carriage return of a CRLF line ending in place, where it would become
    // part of the last word.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    size_t start = text.find_first_not_of(" \t");
    // Skipped lines still count in number, so messages match the file. Only the first visible
    // character is tested for '#', so this does not strip a comment placed after a command.
    if (start == std::string::npos || text[start] == '#') continue;
    Args words = SplitWords(text);
    Line line{number, text.substr(start), words.front(), Args(words.begin() + 1, words.end())};
    if (std::string error = Validate(line); !error.empty()) {
      out_ << fmt::format("{}:{}: malformed line \"{}\": {}\n", sourceName, number, line.text,
                          error);
      return std::nullopt;
    }
    lines.push_back(std::move(line));
  }
  // getline also stops on a read error; without this test a script cut short would run as if it
  // were complete.
  if (script.bad()) {
    out_ << fmt::format("{}: the script could not be read after line {}\n", sourceName, number);
    return std::nullopt;
  }
  return lines;
}

// Runs the same checks as Run but no command. The result still depends on the scenes, commands and
// screenshot taker set up so far.
int ScriptRunner::Check(std::istream& script, std::string_view sourceName) const {
  return ReadLines(script, sourceName) ? kExitOk : kExitMalformed;
}

// Stops at the first failing command, so later lines do not run and the engine stays in the state
// reached. The exit code tells a malformed script from a failed one.
int ScriptRunner::Run(std::istream& script, std::string_view sourceName) {
  std::optional<std::vector<Line>> read = ReadLines(script, sourceName);
  if (!read) return kExitMalformed;
  const std::vector<Line>& lines = *read;
  for (const Line& line : lines) {
    Clock& clock = engine_.GetClock();
    // Written before the command runs, so the time and frame shown are those at which the line
    // starts.
    out_ << fmt::format("[{:8.3f}s f{:<6}] {}\n", clock.Time(), clock.FrameCount(), line.text);
    // at() finds the entry because ReadLines has already refused unknown names.
    ScriptStep step = commands_.at(line.name).command(*this, line.args);
    if (!step.ok) {
      out_ << fmt::format("{}:{}: FAILED: {}\n", sourceName, line.number, step.message);
      out_.flush();
      return kExitFailed;
    }
    if (!step.message.empty()) out_ << step.message << '\n';
  }
  out_ << fmt::format("script: {} commands ran, all passed\n", lines.size());
  out_.flush();
  return kExitOk;
}

int ScriptRunner::RunText(std::string_view text, std::string_view sourceName) {
  std::istringstream in{std::string(text)};
  return Run(in, sourceName);
}

std::string ScriptRunner::HelpText() const {
  std::string help;
  // These are the same usage texts that Validate shows for a wrong argument count, including those
  // of commands added later.
  for (auto& [name, entry] : commands_) help += entry.usage + "\n";
  return help;
}

}  // namespace wh
