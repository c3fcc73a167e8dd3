// The menu on the keys (and a gamepad's D-pad and buttons, which arrive as the same keys):
// the focus moves and follows a panel change, Return presses, a focused slider moves with the
// side arrows, and Escape is the back key.
#include "menu/MenuFixture.h"
#include "menu/MenuKeyboardFocus.h"
#include "platform/ui/Slider.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

class MenuKeyboardFocusTest : public MenuFixture {
 protected:
  void Tap(Key key, bool shift = false) {
    InputState& input = engine.GetInput();
    if (shift) input.PressKey(Key::LeftShift);
    input.PressKey(key);
    engine.RunFrame();
    input.ReleaseKey(key);
    if (shift) input.ReleaseKey(Key::LeftShift);
    engine.RunFrame();
  }
  std::string Focused() {
    auto* focus = At("")->GetComponent<MenuKeyboardFocus>();
    Selectable* s = focus ? focus->Focused() : nullptr;
    return s ? s->gameObject->name : "(nothing)";
  }
  GameObject* At(const std::string& path) const {
    return path.empty() ? GameObject::Find("MenuCanvas") : MenuFixture::At(path);
  }
};

TEST_F(MenuKeyboardFocusTest, TabAndArrowsMoveTheFocusAndReturnPressesIt) {
  OpenMenu();
  EXPECT_EQ(Focused(), "(nothing)");
  EXPECT_FALSE(At("FocusFrame")->ActiveSelf()) << "no frame until a key is used";
  Tap(Key::Tab);
  EXPECT_EQ(Focused(), "MenuIcon");
  EXPECT_TRUE(At("FocusFrame")->ActiveSelf());
  Tap(Key::Tab);
  EXPECT_EQ(Focused(), "Play");
  Tap(Key::Tab, true);
  EXPECT_EQ(Focused(), "MenuIcon");
  Tap(Key::DownArrow);
  EXPECT_EQ(Focused(), "Play");
  Tap(Key::DownArrow);
  EXPECT_EQ(Focused(), "Garage");
  Tap(Key::UpArrow);
  EXPECT_EQ(Focused(), "Play");

  Tap(Key::Return);
  engine.RunFor(0.4);
  EXPECT_EQ(Stack(), "MainMenuPanel > ModeSelectionPanel");
  EXPECT_EQ(Focused(), "CityPickDrop") << "the focus follows onto the new panel";
  Tap(Key::RightArrow);
  EXPECT_EQ(Focused(), "CityFreeDrive");
  Tap(Key::LeftArrow);
  Tap(Key::LeftArrow);  // nothing further left
  EXPECT_EQ(Focused(), "CityPickDrop");
  Tap(Key::Space);  // the gamepad's A
  engine.RunFor(0.4);
  EXPECT_EQ(Stack(), "MainMenuPanel > ModeSelectionPanel > LevelSelectionPanel");
  EXPECT_EQ(Focused(), "Level1");

  Tap(Key::Escape);  // the gamepad's B
  engine.RunFor(0.4);
  EXPECT_EQ(Stack(), "MainMenuPanel > ModeSelectionPanel");
  Tap(Key::Escape);
  engine.RunFor(0.4);
  EXPECT_EQ(Stack(), "MainMenuPanel");
  Tap(Key::Escape);
  EXPECT_TRUE(At("QuitPanel")->ActiveSelf());
  EXPECT_EQ(Focused(), "Quit") << "only the question's buttons take the focus";
  Tap(Key::RightArrow);
  EXPECT_EQ(Focused(), "Stay");
  Tap(Key::Return);
  EXPECT_FALSE(At("QuitPanel")->ActiveSelf());
  EXPECT_FALSE(engine.App().IsQuitRequested());
}

TEST_F(MenuKeyboardFocusTest, NoKeyStepsBackOnceTheLevelIsLoading) {
  OpenMenu();
  PressAndSettle("MainMenuPanel/Play");
  PressAndSettle("ModeSelectionPanel/Modes/Content/CityFreeDrive");
  PressAndSettle("GaragePanel/Select");
  Press("WeatherSelectionPanel/DryDay");
  Tap(Key::Escape);  // a back press would change the stack at once
  ASSERT_EQ(MainMenuManager::Instance(), menu);
  EXPECT_EQ(Stack(), "MainMenuPanel > ModeSelectionPanel > GaragePanel > WeatherSelectionPanel");
}

TEST_F(MenuKeyboardFocusTest, AFocusedSliderMovesWithTheSideArrowsAndStoresAtOnce) {
  OpenMenu();
  PressAndSettle("MenuIcon");
  Press("SettingsPanel/GameAudio");
  Tap(Key::Tab);  // the first element: the icon
  while (Focused() != "Music") Tap(Key::Tab);
  Tap(Key::LeftArrow);
  EXPECT_NEAR(At("SettingsPanel/Audios/Music")->GetComponent<Slider>()->Value(), 0.4f, 1e-5f);
  EXPECT_NEAR(Store().GetFloat(ProgressStore::kMusicVolume), 0.4f, 1e-5f);
  Tap(Key::DownArrow);
  EXPECT_EQ(Focused(), "Sound");
  Tap(Key::RightArrow);  // already at 1: stays
  EXPECT_FLOAT_EQ(Store().GetFloat(ProgressStore::kSoundVolume), 1.0f);
}

TEST_F(MenuKeyboardFocusTest, AMouseOrFingerHidesTheFrameAndTheNextKeyShowsItWhereItWas) {
  OpenMenu();
  Tap(Key::Tab);
  Tap(Key::Tab);
  EXPECT_EQ(Focused(), "Play");
  engine.GetInput().PushPointer({-1, PointerEvent::Phase::Move, {5, 5}});
  engine.RunFrame();
  EXPECT_FALSE(At("FocusFrame")->ActiveSelf());
  Tap(Key::Tab);
  EXPECT_EQ(Focused(), "Play") << "the first key only shows the frame again";
  EXPECT_TRUE(At("FocusFrame")->ActiveSelf());
  // A panel change by the mouse moves the focus along without showing the frame.
  engine.GetInput().PushPointer({-1, PointerEvent::Phase::Move, {6, 6}});
  PressAndSettle("MainMenuPanel/Garage");
  EXPECT_EQ(Focused(), "Select");
  EXPECT_FALSE(At("FocusFrame")->ActiveSelf());
}

}  // namespace
}  // namespace wh
