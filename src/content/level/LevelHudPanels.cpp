/*
 * Builds the driving HUD's widgets, the pause panel, the commercial break's pop-up and the banner
 * areas, and stores those that must be reached later in the manager, its hud or its
 * commercialBrake. Clicks go back through callbacks that hold a raw pointer to the manager, so it
 * must outlive the widgets, and most pass a name that has to match what the manager handles. The
 * horn and music bars share one slot grid and one set of animator states. Panels wrapped in Hidden
 * wait for other code to show them.
 */
#include "content/level/LevelHudPanels.h"

#include <fmt/format.h>

#include <memory>

#include "content/level/LevelPanelStyle.h"
#include "content/ui/UiFactory.h"
#include "game/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace wh::level_hud {
namespace {

using ui::Box;

using namespace level_style;

const Color kBarBack{0.05f, 0.08f, 0.14f, 0.8f};
const Color kGreen{0.45f, 0.95f, 0.45f, 1.0f};
const Color kButton{0.15f, 0.45f, 0.85f, 1.0f};
// The slot positions, both bar widths and the slider's place all derive from this side and the gap
// below. MakeBar's height is a separate fixed 130, so a side above that would stick out of the
// bar.
constexpr float kBarButton = 110.0f;
constexpr float kBarGap = 12.0f;
constexpr float kBarOpenSeconds = 0.25f;

// A square button whose word fits inside it.
Button* SquareButton(const char* name, GameObject* parent, const char* label, const Box& box,
                     std::function<void()> onClick) {
  Button* button = ui::MakeButton(name, parent, label, box, std::move(onClick), kButton);
  // The size is changed after the build through the child named "Text"; without such a child the
  // button is left as the factory made it.
  if (Transform* labelObject = button->transform->Find("Text")) {
    if (auto* text = labelObject->gameObject->GetComponent<Text>()) text->fontSize = 30.0f;
  }
  return button;
}

// A bar opens by growing out of its button to the right and closes the same way back; it
// starts closed.
std::shared_ptr<AnimatorController> BarController(const char* open, const char* close) {
  auto closed = std::make_shared<AnimationClip>("BarClosed");
  // Only x is scaled while y and z stay at 1, so the bar unrolls sideways; its placement by the
  // left edge in MakeBar is what sends it to the right.
  closed->Key(AnimatedProperty::Scale, 0.0f, Vector3{0.0f, 1.0f, 1.0f})
      .Key(AnimatedProperty::Alpha, 0.0f, 0.0f);
  auto opening = std::make_shared<AnimationClip>(open);
  opening->Key(AnimatedProperty::Scale, 0.0f, Vector3{0.0f, 1.0f, 1.0f})
      .Key(AnimatedProperty::Scale, kBarOpenSeconds, Vector3{1.0f, 1.0f, 1.0f})
      .Key(AnimatedProperty::Alpha, 0.0f, 0.0f)
      .Key(AnimatedProperty::Alpha, kBarOpenSeconds, 1.0f);
  auto closing = std::make_shared<AnimationClip>(close);
  closing->Key(AnimatedProperty::Scale, 0.0f, Vector3{1.0f, 1.0f, 1.0f})
      .Key(AnimatedProperty::Scale, kBarOpenSeconds, Vector3{0.0f, 1.0f, 1.0f})
      .Key(AnimatedProperty::Alpha, 0.0f, 1.0f)
      .Key(AnimatedProperty::Alpha, kBarOpenSeconds, 0.0f);
  auto controller = std::make_shared<AnimatorController>();
  // The moving states take the names passed in, such as "GPHornBtn" and "GPHornBtnReverse", and no
  // transitions are added here, so code that plays them must use exactly these names.
  controller->AddState("Closed", closed).AddState(open, opening).AddState(close, closing);
  return controller;
}

Animator* MakeBar(const char* name, GameObject* hud, float y, float width, const char* open,
                  const char* close) {
  // The opening buttons start at x 40 and are 130 wide, ending at 170; starting at 190 leaves 20
  // between button and bar.
  GameObject* bar = ui::MakeBoxPanel(name, hud, At(0.0f, 0.5f, 190.0f, y, width, 130.0f), kBarBack);
  // The group fades the bar's buttons with it.
  bar->AddComponent<CanvasGroup>();
  auto* animator = bar->AddComponent<Animator>();
  animator->controller = BarController(open, close);
  return animator;
}

// The x of the `index`th button of a bar, from the bar's left edge to the button's centre.
float BarSlot(int index) {
  // Index 0 gives 12 + 55 = 67 and each further button adds 122. One index past the last, less
  // half a button, gives the space used so far with its closing gap: for three buttons 433 - 55 =
  // 378.
  return kBarGap + kBarButton / 2.0f + index * (kBarButton + kBarGap);
}

Button* BarButton(const char* name, GameObject* bar, const char* label, int index,
                  std::function<void()> onClick) {
  // The box is placed by its left edge, so half a button is taken off the centre: index 0 lands at
  // x 12, one gap in.
  return SquareButton(
      name, bar, label,
      {{0.0f, 0.5f}, {BarSlot(index) - kBarButton / 2.0f, 0.0f}, {kBarButton, kBarButton}},
      std::move(onClick));
}

// A button with two icons for the two states of a switch, the second (the music's starting
// state) shown: its clicks flip them.
GameObject* TwoIconButton(const char* name, GameObject* bar, int index, const char* first,
                          const char* second, std::function<void()> onClick) {
  // The label is empty because the two icon texts supply the words; each icon's object is named
  // after the word it shows.
  GameObject* button = BarButton(name, bar, "", index, std::move(onClick))->gameObject;
  const Box box = At(0.5f, 0.5f, 0, 0, kBarButton, 60);
  Text* firstIcon = ui::MakeText(first, button, first, box, 30);
  Text* secondIcon = ui::MakeText(second, button, second, box, 30);
  firstIcon->gameObject->SetActive(false);
  // The music bar's handlers flip the button's first two children.
  firstIcon->transform->SetSiblingIndex(0);
  // Set after the first icon took place 0, so a child the factory made, such as "Text", ends up
  // behind both.
  secondIcon->transform->SetSiblingIndex(1);
  return button;
}

// The pop-up of a pickup grows in, stays a moment and fades; re-activating it replays that.
std::shared_ptr<AnimatorController> PopUpController() {
  // Full opacity lasts from 0.2 to 1.4 seconds, then fades until 2.0. The clip has no event to
  // deactivate the object, so it ends transparent rather than switched off.
  auto appear = std::make_shared<AnimationClip>("CashCollectAppear");
  appear->Key(AnimatedProperty::Scale, 0.0f, 0.6f)
      .Key(AnimatedProperty::Scale, 0.2f, 1.0f)
      .Key(AnimatedProperty::Alpha, 0.0f, 0.0f)
      .Key(AnimatedProperty::Alpha, 0.2f, 1.0f)
      .Key(AnimatedProperty::Alpha, 1.4f, 1.0f)
      .Key(AnimatedProperty::Alpha, 2.0f, 0.0f);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Appear", appear);
  return controller;
}

}  // namespace

void BuildCashCounter(GamePlayManager& manager, GameObject* hud) {
  LevelHud& h = manager.hud;
  GameObject* bar =
      Hidden(ui::MakeBoxPanel("FreeRoamCashBar", hud, At(1.0f, 1.0f, -30, -20, 360, 90), kPanel));
  h._freeRoamCashBar = bar;
  h._freeRoamCashTotalTxt =
      ui::MakeText("Total", bar, "0$", At(0.5f, 0.5f, 0, 0, 340, 80), 52, kGold);
  // The bar above runs from -20 down to -110, so this sits 5 below it and ends at -170, just over
  // the pause button at -180.
  GameObject* popUp = Hidden(ui::MakeBoxPanel("FreeRoamCashCollect", hud,
                                              At(1.0f, 1.0f, -30, -115, 360, 55), Color::Clear()));
  popUp->AddComponent<CanvasGroup>();
  popUp->AddComponent<Animator>()->controller = PopUpController();
  h._freeRoamCashCollect = popUp;
  h._freeRoamCashCollectTxt =
      ui::MakeText("Amount", popUp, "", At(0.5f, 0.5f, 0, 0, 340, 55), 44, kGreen);
}

void BuildPauseButton(GamePlayManager& manager, GameObject* hud) {
  GamePlayManager* m = &manager;
  SquareButton("PauseButton", hud, "PAUSE", At(1.0f, 1.0f, -45, -180, 130, 130),
               [m] { m->UIClick("Pause"); });
}

void BuildHornAndMusicBars(GamePlayManager& manager, GameObject* hud) {
  GamePlayManager* m = &manager;
  LevelHud& h = manager.hud;
  SquareButton("HornButton", hud, "HORN", At(0.0f, 0.5f, 40, 150, 130, 130),
               [m] { m->UIClick("Horn"); });
  // Slot 3 is the first unused one, which makes the bar exactly three buttons and four gaps wide,
  // 378.
  Animator* horns = MakeBar("HornBar", hud, 150.0f, BarSlot(3) - kBarButton / 2.0f, "GPHornBtn",
                            "GPHornBtnReverse");
  h._hornBtn = horns;
  for (int i = 0; i < 3; ++i) {
    // The names and labels count from 1 but PlayHorn gets 0 to 2. The index is captured by value,
    // since the loop variable is gone by the time of a click.
    BarButton(fmt::format("Horn{}", i + 1).c_str(), horns->gameObject,
              fmt::format("{}", i + 1).c_str(), i, [m, i] { m->PlayHorn(i); });
  }

  SquareButton("MusicButton", hud, "MUSIC", At(0.0f, 0.5f, 40, 0, 130, 130),
               [m] { m->UIClick("Music"); });
  constexpr float kSliderWidth = 300.0f;
  // Four buttons fill slots 0 to 3 and the slider begins where slot 4 would: 500 + 300 + 12 = 812.
  const float width = BarSlot(4) - kBarButton / 2.0f + kSliderWidth + kBarGap;
  Animator* music = MakeBar("MusicBar", hud, 0.0f, width, "GPMusicBtn", "GPMusicBtnReverse");
  h._musicBtn = music;
  GameObject* bar = music->gameObject;
  // While the music plays its button offers to pause it; the first icon offers to play.
  h._musicPlayPauseBtn = TwoIconButton("PausePlay", bar, 0, "PLAY", "PAUSE",
                                       [m] { m->MusicControllerClick("PausePlay"); });
  BarButton("Reverse", bar, "<<", 1, [m] { m->MusicControllerClick("Reverse"); });
  BarButton("Forward", bar, ">>", 2, [m] { m->MusicControllerClick("Forward"); });
  h._musicRepeatBtn =
      TwoIconButton("Repeat", bar, 3, "REPEAT", "ONCE", [m] { m->MusicControllerClick("Repeat"); });
  Slider* slider = UiBuilder::CreateSlider("MusicVolume", bar->transform);
  UiBuilder::RectOf(slider->gameObject)
      ->Place({0.0f, 0.5f}, {BarSlot(4) - kBarButton / 2.0f, 0.0f}, {kSliderWidth, 40.0f});
  // Set silently and before the listener is added, so building the bar does not call
  // MusicVolumeGP.
  slider->SetValueWithoutNotify(1.0f);
  slider->onValueChanged.AddListener([m](float value) { m->MusicVolumeGP(value); });
  h._gpMusicSlider = slider;
}

void BuildPausePanel(GamePlayManager& manager, GameObject* canvas) {
  GameObject* panel = Hidden(ui::MakeBoxPanel("PausePanel", canvas, kModal, kPanel));
  manager._pausePanel = panel;
  ui::MakeText("Label", panel, "PAUSE", At(0.5f, 1.0f, 0, -60, 900, 100), 72);
  ui::MakeText("CashCaption", panel, "CASH COLLECTED", At(0.5f, 0.5f, 0, 80, 900, 60), 40);
  manager.hud._levelPauseCashTxt =
      ui::MakeText("Cash", panel, "0$", At(0.5f, 0.5f, 0, 0, 900, 70), 56, kGold);
  GamePlayManager* m = &manager;
  // The same size as the fail and crash panels: on a 4:3 window a wider one covers the
  // driving panel's top buttons.
  ui::MakeButton("Home", panel, "HOME", At(0.5f, 0.0f, -290, 80, 260, 100),
                 [m] { m->UIClick("Home"); });
  // Centres 290 apart with buttons 260 wide leave 30 between neighbours, and the row spans 840.
  ui::MakeButton("Retry", panel, "RETRY", At(0.5f, 0.0f, 0, 80, 260, 100),
                 [m] { m->UIClick("Retry"); });
  ui::MakeButton("Resume", panel, "RESUME", At(0.5f, 0.0f, 290, 80, 260, 100),
                 [m] { m->UIClick("Resume"); });
}

void BuildCommercialBreak(GamePlayManager& manager, GameObject* canvas) {
  CommercialBrake& b = manager.commercialBrake;
  // Under the level's title, clear of the horn and music bars and above the hints in the middle
  // of the screen, so the driving view stays.
  GameObject* popUp = Hidden(
      ui::MakeBoxPanel("CommercialBrakePopUp", canvas, At(0.5f, 1.0f, 0, -120, 430, 225), kPanel));
  b._commercialBrakePopUp = popUp;
  ui::MakeText("Label", popUp, "ADVERTISEMENT IN", At(0.5f, 1.0f, 0, -12, 410, 48), 32);
  // Track and outline share this box, so the gold arc runs exactly over the dim ring.
  const Box ring = At(0.5f, 0.0f, 0, 15, 135, 135);
  ui::MakeImage("Track", popUp, ring, Color(1, 1, 1, 0.15f))->sprite = Sprite::Ring(0.12f);
  Image* outline = ui::MakeImage("TimerOutline", popUp, ring, kGold);
  outline->sprite = Sprite::Ring(0.12f);
  // A radial fill turns the fill amount into an arc, which the manager can shorten through the
  // stored image; it is built as a whole ring.
  outline->type = Image::Type::Filled;
  outline->fillMethod = Image::FillMethod::Radial360;
  outline->fillOrigin = 2;  // from the top, like a clock
  outline->SetFillAmount(1.0f);
  b._commercialBrakeTimerOutline = outline;
  b._commercialBrakeCountTxt =
      ui::MakeText("Count", popUp, "5", At(0.5f, 0.0f, 0, 38, 110, 90), 58, kGold);
  // A child of the canvas, not of the pop-up, so hiding the pop-up does not hide the cover; being
  // built later, it lies over it.
  b._circleScreenCover =
      Hidden(ui::MakePanel("CircleScreenCover", canvas, Color(0.0f, 0.0f, 0.0f, 0.92f)));
}

void BuildSafetyBanners(GamePlayManager& manager, GameObject* canvas) {
  LevelHud& h = manager.hud;
  // Clear areas: they only keep the banners' places so that nothing is laid under them.
  h._topLeftStandardSafetyBanner = Hidden(ui::MakeBoxPanel(
      "TopLeftStandardSafetyBanner", canvas, At(0.0f, 1.0f, 0, 0, 480, 75), Color::Clear()));
  GameObject* top = Hidden(ui::MakeBoxPanel("TopFullAdaptiveSafetyBanner", canvas,
                                            At(0.5f, 1.0f, 0, 0, 1920, 150), Color::Clear()));
  // The fixed width of 1920 is replaced by anchors at both top corners: a width delta of 0 then
  // means as wide as the canvas at any window shape, while the height stays 150.
  RectTransform* rect = UiBuilder::RectOf(top);
  rect->anchorMin = {0.0f, 1.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {0.0f, 150.0f};
  h._topFullAdaptiveSafetyBanner = top;
  h._bottomLeftRectangleSafetyBanner = Hidden(ui::MakeBoxPanel(
      "BottomLeftRectangleSafetyBanner", canvas, At(0.0f, 0.0f, 0, 0, 450, 375), Color::Clear()));
}

}  // namespace wh::level_hud
