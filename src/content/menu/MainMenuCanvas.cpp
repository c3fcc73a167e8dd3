// The main menu's canvas at 1920x1080: the panels keep within 1600 units of width so that a 4:3
// window, whose canvas is about 1660 units wide, shows them whole.
#include "content/menu/MainMenuCanvas.h"

#include <cctype>
#include <functional>

#include "content/level/LevelPromptPanels.h"
#include "content/level/LoadingScreenPanel.h"
#include "content/menu/GarageBay.h"
#include "content/menu/MenuStyle.h"
#include "content/ui/RewardPanels.h"
#include "content/vehicles/BusSettings.h"
#include "game/LoadingScreen.h"
#include "game/RateUs.h"
#include "menu/LevelSelection.h"
#include "menu/MainMenuFlow.h"
#include "menu/MenuKeyboardFocus.h"
#include "menu/UiPanelsSpecs.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/ExternalLinks.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "services/MyRewardType.h"
#include "services/RewardHandler.h"
#include "state/ProgressStore.h"
#include "state/UiModeSelection.h"
#include "state/UiWeatherSelection.h"

namespace wh {
namespace {

using namespace menu_style;
using Modes = UiModeSelection::Modes;

// Returns its argument so that it can wrap the call that creates the object.
GameObject* Hidden(GameObject* o) {
  o->SetActive(false);
  return o;
}

// Each object gets its own Animator, but all take the controller from PanelAnimations().
void Animate(GameObject* o) {
  o->AddComponent<CanvasGroup>();
  o->AddComponent<Animator>()->controller = PanelAnimations().controller;
}

// Builds the bar that stays outside the panels. The left button carries two labels in the same
// box, and the menu holds each in its own field, so it can swap them while the click remains
// BackBtn.
void BuildTopBar(MainMenuFlow& menu, GameObject* canvas, MenuKeyboardFocus& focus) {
  MainMenuFlow* m = &menu;
  Button* icon = ui::MakeButton(
      "MenuIcon", canvas, "", At(0.0f, 1.0f, 40, -30, 240, 90), [m] { m->BackBtn(); }, kCard);
  // The button is a child of the canvas and not of a panel, so the keyboard focus is told of it
  // separately.
  focus.alwaysFocusable.push_back(icon->gameObject);
  for (auto [name, label] :
       {std::pair{"IconBack", "< BACK"}, std::pair{"IconSettings", "SETTINGS"}}) {
    Text* t = ui::MakeText(name, icon->gameObject, label, At(0.5f, 0.5f, 0, 0, 220, 80), 40);
    Animate(t->gameObject);
    (std::string_view(name) == "IconBack" ? menu._iconBack : menu._iconSettings) = t->gameObject;
  }
  GameObject* labelBar =
      ui::MakeBoxPanel("LabelBar", canvas, At(0.5f, 1.0f, 0, -30, 640, 90), Color(0, 0, 0, 0.45f));
  menu._panelsLabel =
      ui::MakeText("PanelLabel", labelBar, "MAIN MENU", At(0.5f, 0.5f, 0, 0, 620, 80), 52, kGold);
  GameObject* cashBar =
      ui::MakeBoxPanel("CashBar", canvas, At(1.0f, 1.0f, -40, -30, 360, 90), Color(0, 0, 0, 0.45f));
  menu._cashText = ui::MakeText("Cash", cashBar, "", At(0.5f, 0.5f, 0, 0, 340, 80), 44, kGold);
}

GameObject* BuildMainPanel(MainMenuFlow& menu, GameObject* canvas) {
  GameObject* panel = menu_build::MakeMenuPanel("MainMenuPanel", "MAIN MENU", canvas,
                                                At(0.0f, 0.5f, 40, -60, 620, 820));
  // MakeMenuPanel returns its panel hidden; this one is the menu's first screen and is turned back
  // on.
  panel->SetActive(true);
  ui::MakeText("Title", panel, "WHEELHAVEN", At(0.5f, 1.0f, 0, -40, 580, 100), 76, kGold);
  MainMenuFlow* m = &menu;
  // "MORE GAMES" opens the game's store page.
  const std::string storePage =
      ExternalLinks::LoadSettings(Engine::Current().Resources()).storePage;
  ui::MakeButton(
      "Play", panel, "PLAY", At(0.5f, 1.0f, 0, -170, 520, 140), [m] { m->UIBtnClick("Play"); },
      kGreen);
  // The click is a std::function because one entry captures a string, and a capturing lambda does
  // not convert to a plain function pointer.
  struct Entry {
    const char* name;
    const char* label;
    std::function<void()> click;
  };
  const Entry entries[] = {
      {"Garage", "GARAGE", [m] { m->UIBtnClick("Garage"); }},
      {"Store", "STORE", [m] { m->UIBtnClick("Store"); }},
      {"RateUs", "RATE US", [m] { m->UIBtnClick("RateUs"); }},
      {"MoreGames", "MORE GAMES",
       [m, storePage] {
         // The lambda holds its own copy of the address, since the button outlives this function's
         // local string.
         m->MoreGamesFbEventOnClick();
         m->OpenLink(storePage);
       }},
  };
  // Buttons 100 high at steps of 115 leave gaps of 15: the four stand at -350, -465, -580 and
  // -695.
  float y = -350;
  for (const Entry& e : entries) {
    ui::MakeButton(e.name, panel, e.label, At(0.5f, 1.0f, 0, y, 520, 100), e.click);
    y -= 115;
  }
  return panel;
}

// Only the descriptive line is kept here; a card's object name and title come from
// UiModeSelection.
struct ModeCard {
  Modes mode;
  const char* line;
};
// The order of the rows is the order of the cards from left to right. BuildModePanel counts to a
// literal 6 for the loop and the content's width, so a row added or removed here means changing
// both.
constexpr ModeCard kModeCards[] = {
    {Modes::CityPickDrop, "CARRY PASSENGERS FROM STOP TO STOP"},
    {Modes::CityFreeDrive, "ROAM THE CITY, PICK UP CASH"},
    {Modes::OffroadPickDrop, "COUNTRY ROUTES BETWEEN VILLAGES"},
    {Modes::OffroadFreeDrive, "ROAM THE HILLS, PICK UP CASH"},
    {Modes::BusParking, "PARK IN THE MARKED SPOT"},
    {Modes::SteeringOnlyParking, "THE BUS CREEPS, YOU STEER"},
};

// Reads levelPanels, so the level selection has to be built before. The array is indexed by the
// mode's enum value, not by the card's place in the row.
GameObject* BuildModePanel(MainMenuFlow& menu, GameObject* canvas, GameObject* (&levelPanels)[6]) {
  GameObject* panel = menu_build::MakeMenuPanel("ModeSelectionPanel", "SELECT MODE", canvas);
  ScrollRect* scroll = UiBuilder::CreateScrollView("Modes", panel->transform, true, false);
  UiBuilder::RectOf(scroll->gameObject)->Place({0.5f, 0.5f}, {0, 0}, {1560, 600});
  constexpr float kCardWidth = 420, kGap = 20;
  // Six cards of 420 with a gap of 20 around each come to 2660 units, wider than the 1560 of the
  // view, so the row has to scroll.
  scroll->content->sizeDelta = {6 * (kCardWidth + kGap) + kGap, 600};
  menu._modeSelectionScroll = scroll;
  MainMenuFlow* m = &menu;
  for (int i = 0; i < 6; ++i) {
    const ModeCard& card = kModeCards[i];
    Button* button = nullptr;
    // Made without a click handler, because the handler needs the selection component, which can
    // only be added once the button exists.
    button = ui::MakeButton(
        std::string(UiModeSelection::Name(card.mode)), scroll->content->gameObject, "",
        At(0.0f, 0.5f, kGap + i * (kCardWidth + kGap), 0, kCardWidth, 560), nullptr, kCard);
    ui::MakeText("Title", button->gameObject, std::string(UiModeSelection::Title(card.mode)),
                 At(0.5f, 1.0f, 0, -30, 380, 130), 48, kGold);
    Image* picture = ui::MakeImage("Picture", button->gameObject, At(0.5f, 1.0f, 0, -175, 360, 200),
                                   Color::White());
    picture->sprite = ScenePicture(card.mode, i, true);
    // Without this the picture would take the pointer input meant for the card beneath it.
    picture->raycastTarget = false;
    ui::MakeText("Line", button->gameObject, card.line, At(0.5f, 0.0f, 0, 30, 380, 150), 32);
    auto* selection = button->gameObject->AddComponent<UiModeSelection>();
    selection->_mode = card.mode;
    // A mode whose slot is null keeps both fields unset.
    if (GameObject* levels = levelPanels[static_cast<int>(card.mode)]) {
      selection->_myLevelsMainPanel = levels;
      selection->_myLevelSelection = levels->GetComponentInChildren<LevelSelection>(true);
    }
    // The captured component sits on the button itself, so it lives as long as the button can be
    // clicked.
    button->onClick.AddListener([m, selection] { m->ModeSelection(selection); });
  }
  return panel;
}

// A strip only 200 units high along the lower edge, which leaves the view of the bay free above
// it.
GameObject* BuildGaragePanel(MainMenuFlow& menu, GameObject* canvas) {
  GameObject* panel =
      menu_build::MakeMenuPanel("GaragePanel", "GARAGE", canvas, At(0.5f, 0.0f, 0, 40, 1500, 200));
  BuildGarageControls(menu, panel);
  return panel;
}

// The sky colour serves twice: as the card's background and as the disc that cuts the moon into a
// crescent, so the two blend.
struct WeatherCard {
  const char* name;
  const char* title;
  UiWeatherSelection::Weather weather;
  UiWeatherSelection::DayNightCycle cycle;
  Color sky;
};

// A sun or a moon, under a cloud with falling rain when it is rainy. Pictures only: they take
// no pointer input, so the whole card stays the button.
void AddWeatherPicture(GameObject* card, bool rainy, bool night, const Color& sky) {
  auto shape = [card](const char* name, const ui::Box& box, const Color& color,
                      std::shared_ptr<const Sprite> sprite) {
    Image* image = ui::MakeImage(name, card, box, color);
    image->sprite = std::move(sprite);
    image->raycastTarget = false;
  };
  // On a rainy card the sun or moon moves 50 to the left, leaving the cloud to cover only part of
  // it.
  shape(night ? "Moon" : "Sun", At(0.5f, 1.0f, rainy ? -50.0f : 0.0f, -50, 150, 150),
        night ? Color(0.9f, 0.92f, 0.8f, 1.0f) : Color(1.0f, 0.85f, 0.3f, 1.0f), Sprite::Ellipse());
  // The disc keeps its offset of 40 to the right of the moon in both cases: 40 against 0 when dry,
  // -10 against -50 in rain.
  if (night) {
    // A disc of the sky over the moon makes a crescent.
    shape("Shade", At(0.5f, 1.0f, rainy ? -10.0f : 40.0f, -35, 130, 130), sky, Sprite::Ellipse());
  }
  if (!rainy) return;
  // Created after the sun or moon, since later siblings are drawn over earlier ones.
  shape("Cloud", At(0.5f, 1.0f, 20, -130, 240, 90), Color(0.85f, 0.87f, 0.9f, 1.0f),
        Sprite::RoundedRectangle(0.5f));
  // The drops stand at x = -60, -20, 20, 60 and 100, centred under the cloud's 20; every second
  // one hangs 15 lower, at -255 instead of -240.
  for (int i = 0; i < 5; ++i) {
    shape("Drop", At(0.5f, 1.0f, -60.0f + 40.0f * i, -240.0f - 15.0f * (i % 2), 8, 40),
          Color(0.55f, 0.75f, 1.0f, 1.0f), nullptr);
  }
}

GameObject* BuildWeatherPanel(MainMenuFlow& menu, GameObject* canvas) {
  GameObject* panel = menu_build::MakeMenuPanel("WeatherSelectionPanel", "WEATHER & TIME", canvas,
                                                At(0.5f, 0.5f, 0, -60, 1600, 560));
  using W = UiWeatherSelection::Weather;
  using D = UiWeatherSelection::DayNightCycle;
  // The four pairs of weather and time of day, in the order they appear from left to right.
  const WeatherCard cards[] = {
      {"DryDay", "DRY DAY", W::Dry, D::Day, {0.35f, 0.6f, 0.9f, 1.0f}},
      {"DryNight", "DRY NIGHT", W::Dry, D::Night, {0.08f, 0.1f, 0.25f, 1.0f}},
      {"RainyDay", "RAINY DAY", W::Rainy, D::Day, {0.42f, 0.47f, 0.55f, 1.0f}},
      {"RainyNight", "RAINY NIGHT", W::Rainy, D::Night, {0.12f, 0.14f, 0.2f, 1.0f}},
  };
  MainMenuFlow* m = &menu;
  // Card centres fall at -585, -195, 195 and 585. At 360 wide the cards leave gaps of 30 and end
  // at 765, inside the panel's half width of 800.
  for (int i = 0; i < 4; ++i) {
    const WeatherCard& c = cards[i];
    Button* button = ui::MakeButton(c.name, panel, "",
                                    At(0.5f, 0.5f, (i - 1.5f) * 390, 0, 360, 480), nullptr, c.sky);
    ui::MakeText("Title", button->gameObject, c.title, At(0.5f, 0.0f, 0, 60, 340, 80), 48, kGold);
    AddWeatherPicture(button->gameObject, c.weather == W::Rainy, c.cycle == D::Night, c.sky);
    auto* selection = button->gameObject->AddComponent<UiWeatherSelection>();
    selection->_weather = c.weather;
    selection->_dayNightCycle = c.cycle;
    button->onClick.AddListener([m, selection] { m->WeatherSelection(selection); });
  }
  return panel;
}

GameObject* BuildStorePanel(MainMenuFlow& menu, GameObject* canvas) {
  GameObject* panel =
      menu_build::MakeMenuPanel("StorePanel", "STORE", canvas, At(0.5f, 0.5f, 0, -60, 1400, 600));
  ui::MakeText("Caption", panel, "WATCH AN AD FOR FREE CASH", At(0.5f, 1.0f, 0, -40, 1300, 70), 44);
  for (int i = 0; i < 3; ++i) {
    // One offer is open at a time; the last child of each is its "claimed" mark.
    Button* offer = ui::MakeButton(fmt::format("Offer{}", i + 1), panel, "",
                                   At(0.5f, 0.5f, (i - 1) * 440.0f, -40, 400, 380), nullptr, kCard);
    // The first offer starts open; the other two start locked and covered by the mark.
    offer->interactable = i == 0;
    // The same expression sets the reward's Amount below; change both together, or the card
    // promises a different sum from the one it carries.
    ui::MakeText("Amount", offer->gameObject, fmt::format("$ {}", 500 * (i + 1)),
                 At(0.5f, 0.5f, 0, 60, 360, 100), 64, kGold);
    ui::MakeText("WatchAd", offer->gameObject, "WATCH AD", At(0.5f, 0.5f, 0, -60, 360, 70), 40);
    // Has to stay the last child added to the offer, because the mark is found by that position.
    // It fills the card's whole 400 by 380.
    GameObject* claimed = ui::MakeBoxPanel("Claimed", offer->gameObject,
                                           At(0.5f, 0.5f, 0, 0, 400, 380), Color(0, 0, 0, 0.7f));
    ui::MakeText("Label", claimed, "CLAIMED", At(0.5f, 0.5f, 0, 0, 360, 90), 56, kGrey);
    claimed->SetActive(i != 0);
    auto* reward = offer->gameObject->AddComponent<MyRewardType>();
    reward->MyRewardtype = MyRewardType::RewardType::GetCashAdPart;
    reward->Amount = 500 * (i + 1);
    // The list keeps the order of the offers, from 500 to 1500.
    menu._coinsAdPartBtns.push_back(offer);
  }
  return panel;
}

// The question sits in a box on a dimming layer, and both answers go to one handler that is told
// them by a string.
GameObject* BuildQuitPanel(MainMenuFlow& menu, GameObject* canvas) {
  GameObject* shade = Hidden(ui::MakePanel("QuitPanel", canvas, Color(0, 0, 0, 0.6f)));
  // Right of the main menu's column, which it would otherwise cut through on a 4:3 window.
  GameObject* box = ui::MakeBoxPanel("Box", shade, At(1.0f, 0.5f, -60, 0, 860, 420),
                                     Color(0.05f, 0.08f, 0.14f, 1.0f));
  ui::MakeText("Question", box, "QUIT THE GAME?", At(0.5f, 1.0f, 0, -60, 820, 100), 64, kGold);
  MainMenuFlow* m = &menu;
  ui::MakeButton(
      "Quit", box, "QUIT", At(0.5f, 0.0f, -200, 70, 320, 110), [m] { m->QuitPanelClick("Quit"); },
      Color(0.75f, 0.25f, 0.2f, 1.0f));
  ui::MakeButton(
      "Stay", box, "STAY", At(0.5f, 0.0f, 200, 70, 320, 110), [m] { m->QuitPanelClick("Stay"); },
      kGreen);
  // The menu holds the dimming layer, not the box, so that hiding it takes the question away as
  // well.
  menu._quitPanel = shade;
  return shade;
}

// Its edges take no pointer input, so the frame can lie over a button without blocking clicks.
GameObject* BuildFocusFrame(GameObject* canvas) {
  return Hidden(menu_build::MakeFrame("FocusFrame", canvas, Color::White(), 6.0f));
}

// The menu holds the object, not the component, and it stays hidden until the menu shows it.
void BuildLoadingScreen(MainMenuFlow& menu, GameObject* canvas) {
  LoadingScreen* loading = BuildLoadingScreenPanel(
      canvas, {"LOADING LEVEL...", "PREPARING THE ROUTE...", "ALMOST THERE..."});
  menu._loadingScreen = Hidden(loading->gameObject);
}

// The rewards handler of the menu, owning the centred rating prompt that "RATE US" opens. Right
// of the main menu's column, as the quit question is.
void BuildRewardHandler(GameObject* canvas, MenuKeyboardFocus& focus) {
  // The handler is an object of its own, outside the canvas; only the panels it opens are placed
  // there.
  auto* handler = GameObject::Create("RewardHandler")->AddComponent<RewardHandler>();
  handler->_rateusPanelCentre =
      level_hud::BuildRateUsPanel("RateUsCentre", canvas, At(1.0f, 0.5f, -60, -40, 900, 600), false)
          ->gameObject;
  // Registered with the keyboard focus because it opens over the menu without being one of its
  // panels.
  focus.prompts.push_back(handler->_rateusPanelCentre);
  reward_ui::BuildRewardPanels(*handler, canvas);
}

}  // namespace

namespace menu_build {

// Draws an outline from four thin images, leaving the middle open. Each is anchored along a whole
// side, so the outline follows when the frame is resized. The frame's own size is left to the
// caller, as with the Stretch() in MakeCashOffer.
GameObject* MakeFrame(const char* name, GameObject* parent, const Color& color, float thickness) {
  GameObject* frame = UiBuilder::CreateRect(name, parent->transform)->gameObject;
  struct Edge {
    const char* name;
    Vector2 min, max;
  };
  const Edge edges[] = {{"Top", {0, 1}, {1, 1}},
                        {"Bottom", {0, 0}, {1, 0}},
                        {"Left", {0, 0}, {0, 1}},
                        {"Right", {1, 0}, {1, 1}}};
  for (const Edge& e : edges) {
    Image* line = UiBuilder::CreateImage(e.name, frame->transform, color);
    line->raycastTarget = false;
    auto* rect = UiBuilder::RectOf(line->gameObject);
    rect->SetAnchors(e.min, e.max);
    rect->anchoredPosition = {0, 0};
    // Equal y anchors mean a top or bottom edge. The size is relative to the anchors, so 0 along
    // the edge spans the full side and the thickness applies only across it.
    const bool horizontal = e.min.y == e.max.y;
    rect->sizeDelta = horizontal ? Vector2{0, thickness} : Vector2{thickness, 0};
  }
  return frame;
}

// The common start of a menu panel: hidden, animated and carrying its specs. The title is not
// drawn here but stored in the specs, so a panel needing a visible heading adds its own text.
GameObject* MakeMenuPanel(const char* name, const char* title, GameObject* canvas,
                          const ui::Box& box) {
  GameObject* panel = Hidden(ui::MakeBoxPanel(name, canvas, box, kPanel));
  Animate(panel);
  auto* specs = panel->AddComponent<UiPanelsSpecs>();
  specs->_panelName = title;
  specs->_disappearAnimation = PanelAnimations().disappear;
  return panel;
}

}  // namespace menu_build

// The order of the calls matters twice. The level panels come before the mode cards that refer to
// them, and later children of the canvas are drawn over earlier ones, so the quit question, the
// reward panels, the focus frame and finally the loading screen lie above the ordinary panels.
GameObject* BuildMainMenuCanvas(MainMenuFlow& menu, const MenuLevelCounts& counts) {
  GameObject* canvas = ui::MakeCanvas("MenuCanvas");
  auto* focus = canvas->AddComponent<MenuKeyboardFocus>();
  focus->menu = &menu;
  BuildTopBar(menu, canvas, *focus);
  menu._mainMenuPanel = BuildMainPanel(menu, canvas);
  // Zeroed so that a mode for which no level panel is entered reads as null in BuildModePanel.
  GameObject* levelPanels[6] = {};
  menu._levelSelectionPanel =
      menu_build::BuildLevelSelectionPanel(menu, canvas, counts, levelPanels);
  menu._modeSelectionPanel = BuildModePanel(menu, canvas, levelPanels);
  menu._garagePanel = BuildGaragePanel(menu, canvas);
  menu._weatherSelection = BuildWeatherPanel(menu, canvas);
  menu._settingsPanel = menu_build::BuildSettingsPanel(menu, canvas);
  menu._storePanel = BuildStorePanel(menu, canvas);
  BuildQuitPanel(menu, canvas);
  BuildRewardHandler(canvas, *focus);
  focus->frame = BuildFocusFrame(canvas);
  BuildLoadingScreen(menu, canvas);
  return canvas;
}

}  // namespace wh
