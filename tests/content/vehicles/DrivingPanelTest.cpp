// The driving panel prefab: every control on screen, clear of the banner strip and of each
// other at phone and desktop shapes, and the keyboard and gamepad keys driving the controls.
#include <gtest/gtest.h>

#include <vector>

#include "content/vehicles/DrivingPanel.h"
#include "content/vehicles/IndicatorButtonLamp.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "state/MainMenuManager.h"
#include "transport/PickDropScenesUIManager.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/Torv_UIController.h"
#include "vehicle/Torv_UISteeringWheelController.h"

namespace wh {
namespace {

using Scheme = Torv_MobileButtons::MobileController;

// Runs the real panel prefab in an otherwise bare engine and checks its layout, its key bindings
// and its blinking lamps. A test changes the input, the screen size or the pressed indicator,
// steps the engine where the effect needs time, and then reads the panel's fields or its controls'
// rectangles. The chosen control scheme, the gear and the indicator carry over from step to step
// within a test, so the order of the steps matters.
class DrivingPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    // The selection is static and outlives an engine, so it is cleared before the panel is
    // created; otherwise a choice left by an earlier test could shape this one.
    MainMenuManager::ResetSelection();
    root = engine.Instantiate(DrivingPanel::AsPrefab());
    panel = DrivingPanel::Controls(root);
    engine.RunFrame();
  }
  // Finds a control below the panel by name or by a path such as "SteeringWheel/Mark", and gives
  // null when there is none. ScreenRect() does not check for that, so its names must exist.
  GameObject* Control(const char* name) const {
    Transform* t = panel->transform->Find(name);
    return t ? t->gameObject : nullptr;
  }
  Rect ScreenRect(const char* name) const {
    return Control(name)->GetComponent<RectTransform>()->ScreenRect();
  }

  Engine engine;
  GameObject* root = nullptr;
  Torv_MobileButtons* panel = nullptr;
};

TEST_F(DrivingPanelTest, ControlsStayOnScreenClearOfTheBannerStripAndOfEachOther) {
  const char* controls[] = {"SteeringWheel",  "LeftButton",     "RightButton",   "BrakePedal",
                            "GasPedal",       "GearSelector",   "IndicatorLeft", "IndicatorHazard",
                            "IndicatorRight", "Speed",          "DoorButton",    "CameraButton",
                            "ResetButton",    "ControlsButton", "360Label",      "ParkingGearHint"};
  // The wheel and the left and right buttons are alternative ways to steer and may occupy the same
  // area. The two buttons are still checked against each other.
  auto shownTogether = [](std::string_view a, std::string_view b) {
    const bool aSide = a == "LeftButton" || a == "RightButton",
               bSide = b == "LeftButton" || b == "RightButton";
    return !((a == "SteeringWheel" && bSide) || (b == "SteeringWheel" && aSide));
  };
  struct Screen {
    int width, height;
  } screens[] = {{1280, 720},  {1920, 1080}, {2340, 1080}, {2400, 1080},
                 {2520, 1080}, {1440, 1080}, {1024, 768}};
  Canvas* canvas = root->GetComponent<Canvas>();
  for (const Screen& s : screens) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    engine.GetInput().SetScreenSize(s.width, s.height);
    // The strip is given in canvas units, so it is scaled to pixels, and only after the screen
    // size is set because the factor depends on it.
    const float strip = DrivingPanel::kTopBannerStrip * canvas->ScaleFactor();
    for (size_t i = 0; i < std::size(controls); ++i) {
      const Rect r = ScreenRect(controls[i]);
      EXPECT_TRUE(r.XMin() >= 0 && r.YMin() >= 0 && r.XMax() <= s.width && r.YMax() <= s.height)
          << controls[i] << " is off the screen";
      EXPECT_LE(r.YMax(), s.height - strip) << controls[i] << " reaches into the banner strip";
      // Starting at i + 1 visits a pair once: 16 controls give 120 pairs, of which the two of
      // wheel and button are skipped.
      for (size_t j = i + 1; j < std::size(controls); ++j) {
        if (!shownTogether(controls[i], controls[j])) continue;
        EXPECT_FALSE(r.Overlaps(ScreenRect(controls[j]))) << controls[i] << " and " << controls[j];
      }
    }
  }
}

TEST_F(DrivingPanelTest, KeysDriveTheSameControlsAsTheFingers) {
  InputState& input = engine.GetInput();
  // Press and release fall in separate frames, so the panel sees the key go down and come up
  // again.
  auto tap = [&](Key key) {
    input.PressKey(key);
    engine.RunFrame();
    input.ReleaseKey(key);
    engine.RunFrame();
  };
  input.PressKey(Key::UpArrow);
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(panel->gasButton->input, 1.0f);
  EXPECT_FLOAT_EQ(panel->throttleInput, 1.0f);
  input.ReleaseKey(Key::UpArrow);
  input.PressKey(Key::S);
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(panel->gasButton->input, 0.0f);
  EXPECT_FLOAT_EQ(panel->brakeInput, 1.0f);
  input.ReleaseKey(Key::S);

  // Neighbouring rows expect different gears, so a key that did nothing would fail. The last row
  // leaves the gear at 1, which the tilt check further down relies on.
  struct Shift {
    Key key;
    float gear;
  } shifts[] = {{Key::R, -1}, {Key::P, 0}, {Key::F, 1}, {Key::Q, -1}, {Key::E, 1}};
  for (const Shift& s : shifts) {
    tap(s.key);
    EXPECT_FLOAT_EQ(panel->gearInput, s.gear) << KeyName(s.key);
  }

  tap(Key::Tab);
  EXPECT_EQ(panel->SelectedMobileController, Scheme::TouchScreen);
  input.PressKey(Key::A);
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(panel->leftInput, 1.0f) << "the left button reads as held";
  input.ReleaseKey(Key::A);
  tap(Key::Tab);
  EXPECT_EQ(panel->SelectedMobileController, Scheme::Gyro);
  // In the first scheme Q shifted to -1; here the gear must stay at the 1 that E set.
  tap(Key::Q);
  EXPECT_FLOAT_EQ(panel->gearInput, 1.0f) << "under tilt Q leans the phone and keeps the gear";

  tap(Key::Z);
  EXPECT_EQ(Torv_SceneManager::Instance()->indicator, Torv_SceneManager::Indicator::left);
  tap(Key::H);
  EXPECT_EQ(Torv_SceneManager::Instance()->indicator, Torv_SceneManager::Indicator::all);
  tap(Key::H);
  EXPECT_EQ(Torv_SceneManager::Instance()->indicator, Torv_SceneManager::Indicator::off);
}

TEST_F(DrivingPanelTest, KeysTurnTheOnScreenWheel) {
  engine.GetInput().PressKey(Key::D);
  // Ten frames of 0.02 s make 0.2 s of holding the key, whatever the engine's default frame time
  // is.
  for (int i = 0; i < 10; ++i) engine.RunFrame(0.02);
  EXPECT_GT(panel->steeringWheel->steeringWheelAngle, 90.0f);
  EXPECT_FLOAT_EQ(panel->steeringWheelInput, panel->steeringWheel->input);
  EXPECT_GT(panel->steeringWheelInput, 0.3f);
  // The wheel's look follows the turn clockwise: the mark leaves the top towards the right.
  auto* mark = Control("SteeringWheel/Mark")->GetComponent<RectTransform>();
  EXPECT_GT(mark->anchoredPosition.x, 100.0f);
  // Turned clockwise by an angle, a mark that starts at the top has a height proportional to the
  // angle's cosine, which is negative just past 90 degrees.
  EXPECT_LT(mark->anchoredPosition.y, 0.0f);
}

}  // namespace
}  // namespace wh

namespace wh {
namespace {

TEST_F(DrivingPanelTest, TheLitIndicatorButtonBlinksInStepWithTheDisplaysArrow) {
  using Indicator = Torv_SceneManager::Indicator;
  Torv_SceneManager::Instance();
  PickDropScenesUIManager* hud;
  {
    // Holds back waking until the block ends, so the display does not wake before both of its
    // arrows are assigned.
    Engine::WakeDeferral building(engine);
    hud = GameObject::Create("Hud")->AddComponent<PickDropScenesUIManager>();
    hud->_leftIndicatorArrow = GameObject::Create("Left")->AddComponent<Image>();
    hud->_rightIndicatorArrow = GameObject::Create("Right")->AddComponent<Image>();
  }
  auto lamp = [this](const char* button) {
    return Control(button)->GetComponent<IndicatorButtonLamp>();
  };
  struct Press {
    int button;
    const char* lit;  // the one button lit, or none
    Image* arrow;     // the display's arrow that blinks with it
  } presses[] = {{1, "IndicatorLeft", hud->_leftIndicatorArrow.Get()},
                 {2, "IndicatorRight", hud->_rightIndicatorArrow.Get()},
                 {3, "IndicatorHazard", hud->_rightIndicatorArrow.Get()},
                 {3, nullptr, nullptr}};
  for (const Press& p : presses) {
    SCOPED_TRACE(testing::Message() << "button " << p.button);
    panel->IndicatorPress(p.button);
    // Samples fall 0.1, 0.6, 1.1 and 1.6 s after the press and expect on, off, on, off. The 0.1 s
    // offset keeps them away from the moments of change. The next press comes in a dark phase and
    // yet expects light at once, so a press must restart the blink.
    for (int sample = 0; sample < 4; ++sample) {
      engine.RunFor(sample == 0 ? 0.1 : 0.5);
      for (const char* name : {"IndicatorLeft", "IndicatorHazard", "IndicatorRight"}) {
        // Testing p.lit first matters: the last press has none, and a string_view must not be
        // compared with a null pointer.
        const bool shouldBlink = p.lit && std::string_view(name) == p.lit;
        const bool phaseOn = sample % 2 == 0;
        EXPECT_EQ(lamp(name)->IsLit(), shouldBlink && phaseOn) << name << " sample " << sample;
      }
      if (p.arrow) {
        EXPECT_EQ(p.arrow->color == hud->_arrowBlinkColor, lamp(p.lit)->IsLit())
            << "out of step with the display at sample " << sample;
      }
    }
  }
  // The second press of button 3 cancels the hazard lights, so the state ends at off as well as
  // the lamps.
  EXPECT_EQ(Torv_SceneManager::Instance()->indicator, Indicator::off);
}

}  // namespace
}  // namespace wh
