// Pedals and buttons: rise while held and fall when released at the settings' or their own
// rates, read 0 when not interactable; the gear selector's value, letters and tint.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "support/TempDir.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_UIController.h"

namespace wh {
namespace {

Torv_UIController* MakeControl(Canvas* canvas, bool isGear = false) {
  // Holds back the waking of new components until this function returns, so the control wakes with
  // isGear set and its letters already in place. A gear selector can therefore read 1 before any
  // frame has run.
  Engine::WakeDeferral building(Engine::Current());
  Image* image = UiBuilder::CreateImage("Control", canvas->transform, Color::White());
  // The rectangle has to cover the screen point 200, 200, where the pointer test presses.
  UiBuilder::RectOf(image->gameObject)->Place({0, 0}, {100, 100}, {200, 200});
  image->gameObject->AddComponent<Button>();
  if (isGear) {
    for (const char* letter : {"P", "R", "D"})
      UiBuilder::CreateText(letter, image->transform, letter);
  }
  auto* control = image->gameObject->AddComponent<Torv_UIController>();
  control->isGear = isGear;
  return control;
}

TEST(PedalRates, RiseToOneAndFallToZeroAtTheirRates) {
  struct Case {
    const char* what;
    // Rates per second; a 0 leaves the choice to the settings. The frame counts are 60 divided by
    // the rate: 3 up gives 20 and 5 down gives 12, while 1.5 and 2.5 give 40 and 24.
    float sen, gra;
    std::optional<const char*> settings;
    int framesToFull, framesToEmpty;  // at 60 frames a second
  } cases[] = {
      {"shipped settings: a third of a second up, a fifth down", 0, 0, std::nullopt, 20, 12},
      {"the control's own rates win", 6, 10, std::nullopt, 10, 6},
      {"a tuned settings asset", 0, 0, R"({"UIButtonSensitivity": 1.5, "UIButtonGravity": 2.5})",
       40, 24},
      {"no settings asset: the class defaults", 0, 0, "", 20, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir content;
    EngineOptions options;
    // Without a value the engine keeps its usual content folder. With one it reads the temporary
    // folder, and a settings file is written there just when the text has a first character.
    if (c.settings) {
      options.contentDir = content.Path();
      if (**c.settings)
        test::WriteFile(content / "resources/Torv Assets/Torv_Settings.json", *c.settings);
    }
    // A new engine for each case, so that settings loaded in one case are not used in the next.
    Engine engine(options);
    Torv_UIController* pedal = MakeControl(UiBuilder::CreateCanvas("Canvas", 0.0f));
    pedal->sen = c.sen;
    pedal->gra = c.gra;
    pedal->OnPress(true);
    // Stops one frame short of full: 19 / 20 = 0.95 in the first case and 9 / 10 = 0.9 in the
    // second. Two more frames go one past the end and show that the value stops at 1.
    engine.RunFrames(c.framesToFull - 1);
    EXPECT_LT(pedal->input, 1.0f);
    EXPECT_GT(pedal->input, 0.8f);
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(pedal->input, 1.0f);
    pedal->OnPress(false);
    // One frame short of empty leaves 1 / 12, about 0.08, in the first case and 1 / 6, about 0.17,
    // in the second, both under the 0.2 limit.
    engine.RunFrames(c.framesToEmpty - 1);
    EXPECT_GT(pedal->input, 0.0f);
    EXPECT_LT(pedal->input, 0.2f);
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(pedal->input, 0.0f);
  }
}

class UIControllerTest : public ::testing::Test {
 protected:
  Engine engine;
  // Declared after engine because members are built in order and the canvas needs a running
  // engine.
  Canvas* canvas = UiBuilder::CreateCanvas("Canvas", 0.0f);
};

TEST_F(UIControllerTest, PointerOrDesktopKeyHoldsAPedalAndANonInteractableOneReadsZero) {
  Torv_UIController* pedal = MakeControl(canvas);
  pedal->desktop = {{Key::W}, "Throttle", 1.0f};
  engine.GetInput().PushPointer({3, PointerEvent::Phase::Down, {200, 200}});
  // Ten frames at 3 per second give 10 * 3 / 60 = 0.5. Falling from there at 5 per second takes 6
  // frames, so the 30 below are plenty.
  engine.RunFrames(10);
  EXPECT_TRUE(pedal->pressing);
  EXPECT_NEAR(pedal->input, 0.5f, 1e-4f);
  engine.GetInput().PushPointer({3, PointerEvent::Phase::Up, {200, 200}});
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(pedal->input, 0.0f);

  engine.GetInput().PressKey(Key::W);
  engine.RunFrames(10);
  EXPECT_NEAR(pedal->input, 0.5f, 1e-4f) << "a held key rises like a finger";
  engine.GetInput().ReleaseKey(Key::W);
  // The axis counts as a press and not as a level: at 0.8 the pedal still rises all the way to 1.
  engine.GetInput().SetAxis("Throttle", 0.8f);  // a gamepad trigger
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(pedal->input, 1.0f);

  // The axis is still held and OnPress(true) follows, yet the pedal drops from 1 to 0 in a single
  // frame instead of falling over 12.
  pedal->button->interactable = false;
  pedal->OnPress(true);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(pedal->input, 0.0f);
  EXPECT_FALSE(pedal->pressing);
}

TEST_F(UIControllerTest, GearSelectorKeepsItsValueAndReadsParkWhileNotInteractable) {
  GameObject::Create("Controls")->AddComponent<Torv_MobileButtons>();  // for the letter colours
  Torv_UIController* gear = MakeControl(canvas, /*isGear=*/true);
  Torv_MobileButtons* mobile = Torv_MobileButtons::Instance();
  ASSERT_NE(mobile, nullptr);
  EXPECT_FLOAT_EQ(gear->input, 1.0f) << "starts in D";
  // The selector's values are -1 for R, 0 for P and 1 for D. The press that follows would move a
  // pedal, but here it must leave the value alone.
  gear->ChangeGear(-1.0f);
  gear->OnPress(true);
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(gear->input, -1.0f) << "neither rises nor falls";
  EXPECT_EQ(gear->_gearR->color, mobile->RedColorForGearUI);
  EXPECT_EQ(gear->_gearD->color, Color::White());
  EXPECT_EQ(gear->_gearP->color, Color::White());

  // Losing interactability overwrites the chosen gear with 0 and does not just mask it, so
  // switching it back on does not restore R.
  gear->button->interactable = false;
  engine.RunFrame();
  EXPECT_FLOAT_EQ(gear->input, 0.0f) << "park";
  gear->button->interactable = true;
  engine.RunFrames(3);
  EXPECT_FLOAT_EQ(gear->input, 0.0f) << "still park until a gear is chosen";
  gear->ChangeGear(0.0f);
  EXPECT_EQ(gear->_gearP->color, mobile->GreenColorForGearUI);
  gear->ResetGear();
  EXPECT_FLOAT_EQ(gear->input, 1.0f);
  EXPECT_EQ(gear->_gearD->color, mobile->GreenColorForGearUI);
  EXPECT_EQ(gear->_gearP->color, Color::White());

  // This path sets the value and tints the selector's own image, red for reverse and white for
  // drive. The letters keep the colours of the last ChangeGear() or ResetGear(), so D stays green
  // while the value is -1.
  gear->SetGearStateExternally(false);
  EXPECT_FLOAT_EQ(gear->input, -1.0f);
  EXPECT_EQ(gear->GetComponent<Image>()->color, Color::Red());
  EXPECT_EQ(gear->_gearD->color, mobile->GreenColorForGearUI) << "letters are not recoloured";
  gear->SetGearStateExternally(true);
  EXPECT_EQ(gear->GetComponent<Image>()->color, Color::White());
}

}  // namespace
}  // namespace wh
