// The scripted-run harness against a tiny scene: exit codes and what the transcript says.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/ScriptRunner.h"
#include "platform/store/KeyValueStore.h"

namespace wh {
namespace {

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
    engine.Scenes().Register("Tiny", [](Scene&) {
      GameObject* root = GameObject::Create("Root");
      GameObject* light = GameObject::Create("Light", root->transform);
      light->transform->SetLocalPosition({1, 2, 3});
      root->AddComponent<Toggler>()->target = light;
    });
    engine.GetConsole().Register("say", "logs its words", [](const std::vector<std::string>& a) {
      Log::Info("said {}", a.empty() ? "" : a[0]);
      return ConsoleResult{true, "ok"};
    });
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  int Run(const std::string& script) {
    ScriptRunner runner(engine, out);
    return runner.RunText(script, "test.whs");
  }
  Engine engine;
  std::ostringstream out;
};

TEST_F(ScriptRunnerTest, APassingScriptDrivesKeysStoreConsoleAndPrint) {
  int code = Run(
      "# comment lines and blank lines are skipped\n"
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
  EXPECT_GE(engine.GetClock().Time(), 0.5);
}

TEST_F(ScriptRunnerTest, TheFirstFailedExpectationStopsTheRunWithExit1) {
  int code = Run(
      "scene Tiny\n"
      "store-set TotalCash int 50\n"
      "expect-store TotalCash 100\n"
      "expect-active Nowhere true\n");
  EXPECT_EQ(code, ScriptRunner::kExitFailed);
  EXPECT_NE(out.str().find("test.whs:3: FAILED: TotalCash: expected 100, found 50"), std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find("Nowhere"), std::string::npos);  // line 4 never ran
}

TEST_F(ScriptRunnerTest, MalformedLinesExit2BeforeAnythingRuns) {
  const char* scripts[] = {
      "frames 2\nfly-away now\n",        // unknown command
      "frames 2\nframes many\n",         // not a number
      "frames 2\npress Hyperspace\n",    // unknown key
      "frames 2\nscene Atlantis\n",      // unknown scene
      "frames 2\nstore-set K integer 3\n",
      "frames 2\nexpect-active Root maybe\n",
      "frames 2\nwait\n",                // missing argument
  };
  for (const char* script : scripts) {
    out.str("");
    EXPECT_EQ(Run(script), ScriptRunner::kExitMalformed) << script;
    EXPECT_NE(out.str().find("test.whs:2: malformed line"), std::string::npos) << out.str();
    EXPECT_EQ(engine.GetClock().FrameCount(), 0) << "nothing may run before the check: " << script;
  }
}

TEST_F(ScriptRunnerTest, WaitingOnFrozenGameTimeFailsInsteadOfHanging) {
  engine.GetConsole().Register("pause", "time scale 0", [](auto&) {
    Time::SetTimeScale(0.0f);
    return ConsoleResult{};
  });
  EXPECT_EQ(Run("console pause\nwait 1\n"), ScriptRunner::kExitFailed);
  EXPECT_NE(out.str().find("frozen"), std::string::npos);
  out.str("");
  EXPECT_EQ(Run("wait-real 1\n"), ScriptRunner::kExitOk);
}

}  // namespace
}  // namespace wh
