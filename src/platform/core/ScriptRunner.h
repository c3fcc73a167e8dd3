// Scripted runs: a line-based script drives the engine (headless, or in a window that draws
// every frame) and checks what it sees. Tests, the demo and reviewers use it as a black-box
// harness. Exit codes: 0 every line ran, 1 an expectation failed, 2 the script is malformed or
// cannot run here (nothing ran).
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

class Engine;
class GameObject;
class LogCapture;

struct ScriptProbe {
  std::optional<std::string> text;
  std::optional<float> fill;
  std::optional<float> speed;
};

struct ScriptStep {
  bool ok = true;
  std::string message;  // on failure: "expected ..., found ..."; on success, optional output
  static ScriptStep Pass(std::string output = {}) { return {true, std::move(output)}; }
  static ScriptStep Fail(std::string why) { return {false, std::move(why)}; }
};

class ScriptRunner {
 public:
  static constexpr int kExitOk = 0;
  static constexpr int kExitFailed = 1;
  static constexpr int kExitMalformed = 2;

  using Args = std::vector<std::string>;
  using Command = std::function<ScriptStep(ScriptRunner&, const Args&)>;
  // Checks the arguments before anything runs; returns an error text or "" when fine.
  using Validator = std::function<std::string(const ScriptRunner&, const Args&)>;
  using Probe = std::function<void(GameObject&, ScriptProbe&)>;

  ScriptRunner(Engine& engine, std::ostream& out);
  ~ScriptRunner();

  // Subsystems add their own commands (pointer events, vehicle inputs) and probes
  // (texts, fill amounts, speeds) that `print` and `expect-text` read.
  void AddCommand(std::string name, int minArgs, int maxArgs, std::string usage, Command command,
                  Validator validator = {});
  void AddProbe(Probe probe);
  // Draws a frame and saves it as PNG; returns "" or why it failed. Only a window run has one,
  // and without it the `screenshot` command is refused before anything runs.
  using ScreenshotTaker = std::function<std::string(const std::filesystem::path&)>;
  void SetScreenshotTaker(ScreenshotTaker taker) { screenshotTaker_ = std::move(taker); }

  int Run(std::istream& script, std::string_view sourceName);
  // Reads and checks every line as Run does first, and runs none: kExitOk, or kExitMalformed
  // with the reason written out.
  int Check(std::istream& script, std::string_view sourceName) const;
  int RunText(std::string_view text, std::string_view sourceName = "script");

  Engine& GetEngine() const { return engine_; }
  std::ostream& Out() const { return out_; }
  // An object by '/'-separated name path from a scene root; inactive objects included.
  GameObject* ResolvePath(std::string_view path) const;
  ScriptProbe ProbeObject(GameObject& object) const;
  // One JSON line: path, active state, world position, yaw, and text/fill/speed when known.
  std::string Describe(std::string_view path, GameObject& object) const;
  // Runs frames until `done` returns true; false when `maxFrames` passed first.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  const LogCapture& Log() const { return *log_; }

  std::string HelpText() const;

 private:
  struct Entry {
    int minArgs, maxArgs;
    std::string usage;
    Command command;
    Validator validator;
  };
  struct Line {
    int number;
    std::string text;
    std::string name;
    Args args;
  };
  void AddBuiltins();
  std::string Validate(const Line& line) const;
  // Every command line of the script, checked; nullopt (reason written out) at the first fault.
  std::optional<std::vector<Line>> ReadLines(std::istream& script,
                                             std::string_view sourceName) const;

  Engine& engine_;
  std::ostream& out_;
  std::map<std::string, Entry, std::less<>> commands_;
  std::vector<Probe> probes_;
  ScreenshotTaker screenshotTaker_;
  std::unique_ptr<LogCapture> log_;
};

}  // namespace wh
