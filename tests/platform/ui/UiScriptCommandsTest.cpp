// The interface's script commands: bad lines are rejected before anything runs, and a command
// aimed at something that is not a visible element fails with a message naming it.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/ScriptRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiScriptCommands.h"

namespace wh {
namespace {

class UiScriptCommandsTest : public ::testing::Test {
 protected:
  // Turns console logging off while scripts fail on purpose, and registers the scene without
  // building it. The objects appear once a script runs "scene Panel".
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    engine.Scenes().Register("Panel", [](Scene&) {
      Canvas* canvas = UiBuilder::CreateCanvas("Hud");
      Button* b = UiBuilder::CreateButton("Ok", canvas->transform, "OK");
      // Changes the label on a click, so a script can prove the click arrived by reading the text.
      b->onClick.AddListener([b] { b->GetComponentInChildren<Text>()->text = "DONE"; });
      // Plain has no RectTransform and Hidden is inactive, one target for each of two failure
      // messages.
      GameObject::Create("Plain", canvas->transform);
      UiBuilder::CreateButton("Hidden", canvas->transform, "H")->gameObject->SetActive(false);
    });
  }
  // The console switch is static and outlasts the fixture, so it is turned back on for the tests
  // that follow.
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // Uses a new runner for each script but the same engine and output stream. The interface
  // commands have to be registered before the text is run.
  int Run(const std::string& script) {
    ScriptRunner runner(engine, out);
    RegisterUiScriptExtensions(runner);
    return runner.RunText(script, "ui.whs");
  }
  Engine engine;
  std::ostringstream out;
};

TEST_F(UiScriptCommandsTest, ClickReachesTheButtonAndTheProbeReadsItsLabel) {
  EXPECT_EQ(Run("scene Panel\nclick Hud/Ok\nexpect-text Hud/Ok/Text DONE\n"), ScriptRunner::kExitOk)
      << out.str();
}

TEST_F(UiScriptCommandsTest, BadTargetsAndArgumentsAreNamed) {
  struct Case {
    const char* line;
    int exit;
    const char* message;
  } cases[] = {
      {"drag Hud/Ok left 0", ScriptRunner::kExitMalformed, "'left' is not a number"},
      {"click Hud/Ok finger", ScriptRunner::kExitMalformed, "pointer id must be a whole number"},
      {"click Hud/Nope", ScriptRunner::kExitFailed, "no object at 'Hud/Nope'"},
      {"click Hud/Plain", ScriptRunner::kExitFailed, "no RectTransform"},
      {"pointer-down Hud/Hidden", ScriptRunner::kExitFailed, "'Hud/Hidden' is not active"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, or a message left by an earlier one could satisfy the search below.
    out.str("");
    EXPECT_EQ(Run(std::string("scene Panel\n") + c.line + "\n"), c.exit) << c.line;
    EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
  }
}

}  // namespace
}  // namespace wh
