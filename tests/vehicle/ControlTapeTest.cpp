// Hands on the driving panel as a recorder hears them: one report per call the driver makes
// (not one more for what that call does inside), and the reports, performed on another panel,
// leave it as the driver left the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/vehicles/DrivingPanel.h"
#include "platform/core/Engine.h"
#include "state/MainMenuManager.h"
#include "vehicle/ControlTape.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_UIController.h"
#include "vehicle/Torv_UISteeringWheelController.h"

namespace wh {
namespace {

struct Heard : ControlTape::Listener {
  std::vector<std::string> names;
  std::vector<ControlAction> actions;
  void OnControl(const ControlAction& action) override {
    names.emplace_back(action.name);
    actions.push_back(action);
  }
};

Torv_MobileButtons& Panel(Engine& engine) {
  Torv_MobileButtons* panel = DrivingPanel::Controls(engine.Instantiate(DrivingPanel::AsPrefab()));
  engine.RunFrame();
  return *panel;
}

TEST(ControlTapeTest, ReportsEachCallOnceAndItsReplayLeavesThePanelTheSame) {
  Log::SetConsoleEnabled(false);
  MainMenuManager::ResetSelection();
  Heard heard;
  bool gasHeld = false;
  Torv_MobileButtons::MobileController scheme{};
  float gear = 0.0f;
  {
    Engine engine;
    Torv_MobileButtons& panel = Panel(engine);
    ControlTape::SetListener(&heard);
    panel.Changecontrol();  // picks the next scheme through ChangeControlFunc
    panel.gasButton->OnPointerDown({});
    panel.gearButton->ChangeGear(-1.0f);
    panel.brakeButton->OnPress(true);
    panel.brakeButton->OnPress(false);
    ControlTape::SetListener(nullptr);
    gasHeld = panel.gasButton->pressing;
    scheme = panel.SelectedMobileController;
    gear = panel.gearButton->input;
  }
  EXPECT_EQ(heard.names, (std::vector<std::string>{"button.controls", "press.gas", "gear",
                                                   "press.brake", "press.brake"}));

  Engine engine;
  Torv_MobileButtons& panel = Panel(engine);
  for (const ControlAction& action : heard.actions) {
    EXPECT_TRUE(ControlTape::Perform(action)) << action.name;
  }
  EXPECT_EQ(panel.gasButton->pressing, gasHeld);
  EXPECT_FALSE(panel.brakeButton->pressing);
  EXPECT_EQ(panel.SelectedMobileController, scheme);
  EXPECT_EQ(panel.gearButton->input, gear);
  // Nothing to drive without a bus; a name no control answers to does nothing.
  EXPECT_FALSE(ControlTape::Perform({ControlTape::kDrive, 0.5f, 1.0f, 1}));
  EXPECT_FALSE(ControlTape::Perform({"press.horn", 1.0f}));
  MainMenuManager::ResetSelection();
}

}  // namespace
}  // namespace wh
