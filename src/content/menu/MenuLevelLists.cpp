// The level-selection panel: one scrolled list of level buttons per mode with levels, only the
// chosen mode's shown. Each button is a picture with "Bar" (status text, lock mark) and "AdBar"
// (advertisement text, icon), the parts the level list draws from the mode's progress.
#include <vector>

#include "content/menu/MainMenuCanvas.h"
#include "content/menu/MenuStyle.h"
#include "menu/LevelSelection.h"
#include "menu/MainMenuFlow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace wh::menu_build {
namespace {

using namespace menu_style;
using Modes = UiModeSelection::Modes;

// Sizes in canvas units; a button and its gap take 384 together, the step from one level to the
// next.
constexpr float kButtonWidth = 360, kButtonHeight = 500, kGap = 24;

// A sprite of one flat colour. Sixteen pixels are enough, since a single colour looks the same
// stretched to any size.
std::shared_ptr<const Sprite> Solid(const Color& c, const std::string& name) {
  std::vector<std::uint8_t> rgba(4 * 4 * 4);
  const Color32 p = Color32::FromColor(c);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = p.r;
    rgba[i + 1] = p.g;
    rgba[i + 2] = p.b;
    rgba[i + 3] = p.a;
  }
  return Sprite::FromPixels(4, 4, std::move(rgba), name);
}

// Adds the button for level index `i`, counted from 0, while its name and caption count from 1.
// The offset along the row is 24 + i * 384, so index 0 sits at 24 and index 2 at 792. The status
// texts stay empty here; the level list fills them from the mode's progress.
void BuildLevelButton(LevelSelection& list, GameObject* content, int i) {
  Button* button = ui::MakeButton(
      fmt::format("Level{}", i + 1), content, fmt::format("LEVEL {}", i + 1),
      At(0.0f, 0.5f, kGap + i * (kButtonWidth + kGap), 0, kButtonWidth, kButtonHeight), nullptr,
      Color::White());
  // The caption sits at the top of the picture, on a dark strip that keeps it readable.
  if (Transform* label = button->transform->Find("Text")) {
    UiBuilder::RectOf(label->gameObject)->Place({0.5f, 1.0f}, {0, -45}, {340, 70});
    auto* text = label->gameObject->GetComponent<Text>();
    text->fontSize = 44;
    text->color = kGold;
  }
  GameObject* bar =
      ui::MakeImage("Bar", button->gameObject, At(0.5f, 0.0f, 0, 20, 330, 80), Color::White())
          ->gameObject;
  ui::MakeText("Status", bar, "", At(0.5f, 0.5f, 0, 0, 310, 70), 40);
  ui::MakeText("Lock", bar, "LOCKED", At(0.5f, 0.5f, 0, 0, 310, 70), 36);
  GameObject* ad =
      ui::MakeImage("AdBar", button->gameObject, At(0.5f, 0.0f, 0, 120, 330, 100), Color::White())
          ->gameObject;
  // The text is moved 35 to the right of the bar's centre to leave room for the icon on the left.
  Text* adText = ui::MakeText("Text", ad, "", At(0.5f, 0.5f, 35, 0, 250, 90), 30);
  adText->color = Color::Black();
  ui::MakeImage("Icon", ad, At(0.0f, 0.5f, 40, 0, 56, 56), Color::White());
  // The click passes the button's transform, not its index. The callback owns neither pointer: the
  // list component sits on `content`, and the button is a child of that same object.
  Transform* self = button->transform;
  LevelSelection* owner = &list;
  button->onClick.AddListener([owner, self] { owner->SelectLevel(self); });
}

// Builds one mode's list, hidden, and returns the scroll view's object, which is what has to be
// switched on to show it.
GameObject* BuildLevelList(MainMenuFlow&, GameObject* panel, Modes mode, int count) {
  ScrollRect* scroll = UiBuilder::CreateScrollView(
      fmt::format("{}Levels", UiModeSelection::Name(mode)), panel->transform, true, false);
  UiBuilder::RectOf(scroll->gameObject)->Place({0.5f, 0.5f}, {0, 0}, {1560, 580});
  // Wide enough for every button with a gap at both ends: 10 levels give 10 * 384 + 24 = 3864,
  // which scrolls inside the 1560 wide view. The height equals the view's.
  scroll->content->sizeDelta = {count * (kButtonWidth + kGap) + kGap, 580};
  GameObject* content = scroll->content->gameObject;
  auto* list = content->AddComponent<LevelSelection>();
  list->_myMode = mode;
  list->_myScroll = scroll;
  // The bar sprites are made once per list and not per button, one for each state a bar can show.
  list->_lockBarSprite = Solid(kGrey, "LockBar");
  list->_playBarSprite = Solid(kGreen, "PlayBar");
  list->_completedBarSprite = Solid(kBlue, "CompletedBar");
  list->_unlockLevelAdBar = Solid(kGold, "UnlockAdBar");
  list->_playOnceLevelAdBar = Solid(Color(0.95f, 0.55f, 0.2f, 1.0f), "PlayOnceAdBar");
  list->_unlockAdIcon = Sprite::Ellipse("UnlockAdIcon");
  list->_playOnceAdIcon = Sprite::RoundedRectangle(0.2f, "PlayOnceAdIcon");
  // Both picture lists and the buttons are filled in the same order, so one index means the same
  // level in all three.
  for (int i = 0; i < count; ++i) {
    list->_activeLevelSprite.push_back(ScenePicture(mode, i, true));
    list->_deactiveLevelSprite.push_back(ScenePicture(mode, i, false));
    BuildLevelButton(*list, content, i);
  }
  // The outline starts on the first button, so an empty list gets none. It is a child of that
  // button and adds nothing to `content`, whose children stay in level order.
  if (count > 0) {
    GameObject* outline =
        MakeFrame("Outline", content->transform->GetChild(0)->gameObject, kGold, 10.0f);
    UiBuilder::RectOf(outline)->Stretch();
    list->_levelSelectionOutline = outline;
  }
  scroll->gameObject->SetActive(false);
  return scroll->gameObject;
}

}  // namespace

// Stores each list under its mode's enum value, so the values of these four modes must stay below
// 6, the size of the array. Entries of other modes are left as the caller set them.
GameObject* BuildLevelSelectionPanel(MainMenuFlow& menu, GameObject* canvas,
                                     const MenuLevelCounts& counts, GameObject* (&levelPanels)[6]) {
  GameObject* panel = MakeMenuPanel("LevelSelectionPanel", "SELECT LEVEL", canvas);
  for (Modes mode : {Modes::CityPickDrop, Modes::OffroadPickDrop, Modes::BusParking,
                     Modes::SteeringOnlyParking}) {
    levelPanels[static_cast<int>(mode)] = BuildLevelList(menu, panel, mode, counts.For(mode));
  }
  return panel;
}

}  // namespace wh::menu_build
