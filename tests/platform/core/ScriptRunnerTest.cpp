// The scripted-run harness against a tiny scene: exit codes and what the transcript says.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/ScriptRunner.h"
#include "platform/store/KeyValueStore.h"

namespace wh {
namespace {

// Flips the target on the frame T goes down. It sits on Root while the target is the child Light,
// so the object it switches off is never its own.
struct Toggler : Behaviour {
  Ref<GameObject> target;
  void Update() override {
    if (Input::GetKeyDown(Key::T)) target->SetActive(!target->ActiveSelf());
  }
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    // The scene is registered under a name, and scripts refer to it by that name in their "scene
    // Tiny" line.
    engine.Scenes().Register("Tiny", [](Scene&) {
      GameObject* root = GameObject::Create("Root");
      GameObject* light = GameObject::Create("Light", root->transform);
      // The print check in the first test looks for exactly these three numbers.
      light->transform->SetLocalPosition({1, 2, 3});
      root->AddComponent<Toggler>()->target = light;
    });
    engine.GetConsole().Register("say", "logs its words", [](const std::vector<std::string>& a) {
      // a[0] is read only when there is an argument, so a bare "say" does not index an empty
      // vector. Words after the first are not logged.
      Log::Info("said {}", a.empty() ? "" : a[0]);
      return ConsoleResult{true, "ok"};
    });
  }
  // The console switch is static, not part of the engine member, so it has to be turned back on
  // for whatever tests run next in the process.
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // Each call makes a new runner, but engine and out belong to the fixture, so state and output
  // carry over between calls in one test. The name passed here is the prefix expected in failure
  // messages.
  int Run(const std::string& script) {
    ScriptRunner runner(engine, out);
    return runner.RunText(script, "test.whs");
  }
  Engine engine;
  std::ostringstream out;
};

TEST_F(ScriptRunnerTest, APassingScriptDrivesKeysStoreConsoleAndPrint) {
  // The same expectation is made before and after "tap T" with opposite answers, so it can pass
  // only if the key press reached Toggler. The value of Name has a space in it, which shows that a
  // string value runs to the end of its line.
  int code =
      Run("# comment lines and blank lines are skipped\n"
          "\n"
          "scene Tiny\n"
          "expect-active Root/Light true\n"
          "tap T\n"
          "expect-active Root/Light false\n"
          "store-set TotalCash int 1250\n"
          "store-set Name string two words\n"
          "expect-store TotalCash 1250\n"
          "expect-store Name two words\n"
          "console say hello\n"
          "log-expect said hello\n"
          "wait 0.5\n"
          "print Root/Light\n");
  EXPECT_EQ(code, ScriptRunner::kExitOk) << out.str();
  EXPECT_NE(out.str().find("\"position\":[1.0,2.0,3.0]"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"active\":false"), std::string::npos);
  // Time moves in whole frames, so the wait may end a little past 0.5 but not before it.
  EXPECT_GE(engine.GetClock().Time(), 0.5);
}

TEST_F(ScriptRunnerTest, TheFirstFailedExpectationStopsTheRunWithExit1) {
  int code =
      Run("scene Tiny\n"
          "store-set TotalCash int 50\n"
          "expect-store TotalCash 100\n"
          "expect-active Nowhere true\n");
  EXPECT_EQ(code, ScriptRunner::kExitFailed);
  // Lines are counted from 1, so the third line of the script is the one named.
  EXPECT_NE(out.str().find("test.whs:3: FAILED: TotalCash: expected 100, found 50"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find("Nowhere"), std::string::npos);  // line 4 never ran
}

TEST_F(ScriptRunnerTest, MalformedLinesExit2BeforeAnythingRuns) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The numeric rows sit just outside what a type can hold or are not numbers at all: 2147483648
  // is one more than the largest 32-bit int, and 1e400 is too large even for a double.
  const Case cases[] = {
      {"fly-away now", "unknown command 'fly-away'"},
      {"frames many", "frame count must be a whole number"},
      {"frames -1", "frame count must be a whole number"},
      {"frames 99999999999", "frame count must be a whole number from 0 to 1000000"},
      {"press Hyperspace", "unknown key 'Hyperspace'"},
      {"scene Atlantis", "unknown scene 'Atlantis'"},
      {"store-set K integer 3", "type must be int, float or string"},
      {"store-set K int 2147483648", "not a 32-bit whole number"},
      {"store-set K float nan", "not a finite float"},
      {"store-set K float 1e39", "not a finite float"},  // finite as a double, not as a float
      {"expect-active Root maybe", "expected true or false"},
      {"wait", "usage: wait SECONDS"},
      {"wait nan", "seconds must be a number from 0 to 86400"},
      {"wait -1", "seconds must be a number from 0 to 86400"},
      {"wait 1e400", "seconds must be a number from 0 to 86400"},
      {"wait-real inf", "seconds must be a number from 0 to 86400"},
      {"screenshot shot.png", "a screenshot needs a window, and this run is headless"},
  };
  for (const Case& c : cases) {
    out.str("");
    EXPECT_EQ(Run(fmt::format("frames 2\n{}\n", c.line)), ScriptRunner::kExitMalformed) << c.line;
    EXPECT_NE(out.str().find("test.whs:2: malformed line"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
    EXPECT_EQ(engine.GetClock().FrameCount(), 0) << "nothing may run before the check: " << c.line;
  }
}

TEST_F(ScriptRunnerTest, ACheckReadsEveryLineAndRunsNone) {
  ScriptRunner runner(engine, out);
  std::istringstream sound("scene Tiny\nframes 30\nstore-set TotalCash int 5\n");
  EXPECT_EQ(runner.Check(sound, "ok.whs"), ScriptRunner::kExitOk) << out.str();
  std::istringstream faulty("frames 30\nframes soon\n");
  EXPECT_EQ(runner.Check(faulty, "bad.whs"), ScriptRunner::kExitMalformed);
  EXPECT_NE(out.str().find("bad.whs:2: malformed line \"frames soon\""), std::string::npos)
      << out.str();
  EXPECT_EQ(engine.GetClock().FrameCount(), 0);
  // The script that passed the check contains a store-set for this key, so its absence shows that
  // a valid script is not run either.
  EXPECT_FALSE(engine.Store().HasKey("TotalCash"));
}

TEST_F(ScriptRunnerTest, AScreenshotGoesToTheWindowAndItsFailureFailsTheLine) {
  ScriptRunner runner(engine, out);
  std::vector<std::string> taken;
  // The text returned by the taker decides the line's outcome: what it gives for b.txt is repeated
  // after the file name in the failure message.
  runner.SetScreenshotTaker([&](const std::filesystem::path& file) -> std::string {
    taken.push_back(file.string());
    return file.extension() == ".png" ? "" : "not a PNG name";
  });
  EXPECT_EQ(runner.RunText("frames 1\nscreenshot a.png\nscreenshot b.txt\nframes 1\n", "w.whs"),
            ScriptRunner::kExitFailed);
  // Both names reached the taker, so b.txt was refused by the taker's answer and not by the check
  // made before the run.
  EXPECT_EQ(taken, (std::vector<std::string>{"a.png", "b.txt"}));
  EXPECT_NE(out.str().find("screenshot saved to a.png"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("w.whs:3: FAILED: screenshot b.txt: not a PNG name"), std::string::npos)
      << out.str();
}

TEST_F(ScriptRunnerTest, WaitingOnFrozenGameTimeFailsInsteadOfHanging) {
  engine.GetConsole().Register("pause", "time scale 0", [](auto&) {
    Time::SetTimeScale(0.0f);
    return ConsoleResult{};
  });
  EXPECT_EQ(Run("console pause\nwait 1\n"), ScriptRunner::kExitFailed);
  EXPECT_NE(out.str().find("frozen"), std::string::npos);
  out.str("");
  // Nothing here sets the time scale back first, so wait-real has to finish without game time
  // moving.
  EXPECT_EQ(Run("wait-real 1\n"), ScriptRunner::kExitOk);
}

}  // namespace
}  // namespace wh
