#include "content/level/LevelEndPanels.h"

#include <fmt/format.h>

#include "content/audio/ClipLibrary.h"
#include "content/level/LevelPanelStyle.h"
#include "content/ui/StarSprite.h"
#include "content/ui/UiFactory.h"
#include "game/CompleteLevelPanelScript.h"
#include "game/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/MyRewardType.h"

namespace wh::level_hud {
namespace {

using namespace level_style;
using ui::Box;

constexpr int kStars = 3;  // as many as the driving display can light
constexpr int kRows = 4;
constexpr float kPanelWidth = 1000.0f;
constexpr float kRowWidth = 900.0f;
constexpr float kRowHeight = 64.0f;
constexpr float kRowStep = 72.0f;
constexpr float kFirstRowTop = -262.0f;  // from the panel's top edge
constexpr float kTotalTop = kFirstRowTop - kRows * kRowStep - 18.0f;

// Reveal timing, in seconds of real time.
constexpr float kFirstStarAt = 0.45f;
constexpr float kStarStep = 0.3f;
constexpr float kRowStepTime = 0.3f;
constexpr float kFade = 0.2f;

float FirstRowAt(int stars) {
  return kFirstStarAt + stars * kStarStep + 0.15f;
}

// A row of the table: a band with the label left and the amount right, each in its own part
// of the band so neither runs into the other (the widest 32-bit amount, "-2,147,483,648$",
// fits its part).
GameObject* TableRow(const std::string& name, GameObject* panel, float top, float width,
                     float height, const Color& band, float fontSize, const Color& color,
                     Ref<Text>& label, Ref<Text>& count) {
  GameObject* row = ui::MakeBoxPanel(name, panel, At(0.5f, 1.0f, 0, top, width, height), band);
  row->AddComponent<CanvasGroup>();  // the reveal fades the band and its texts together
  constexpr float kInset = 36.0f;
  const float inner = width - 2.0f * kInset;
  const float h = height - 4.0f;
  Text* l =
      ui::MakeText("Label", row, "", At(0.0f, 0.5f, kInset, 0, inner * 0.54f, h), fontSize, color);
  l->alignment = TextAnchor::MiddleLeft;
  Text* c =
      ui::MakeText("Count", row, "", At(1.0f, 0.5f, -kInset, 0, inner * 0.44f, h), fontSize, color);
  c->alignment = TextAnchor::MiddleRight;
  label = l;
  count = c;
  return row;
}

// A coloured bar across the top of a panel with the panel's title on it (the title is the
// panel's own child, `name`, so scripts find it where they always have).
Text* TitleBar(GameObject* panel, float panelWidth, const Color& band, const char* name,
               const std::string& title) {
  ui::MakeBoxPanel("TitleBar", panel, At(0.5f, 1.0f, 0, 0, panelWidth, 120), band)
      ->AddComponent<CanvasGroup>();
  return ui::MakeText(name, panel, title, At(0.5f, 1.0f, 0, -10, panelWidth - 60, 100), 66, kInk);
}

void Stars(CompleteLevelPanelScript& script, GameObject* panel) {
  GameObject* stars =
      Hidden(ui::MakeBoxPanel("Stars", panel, At(0.5f, 1.0f, 0, -140, 420, 110), Color::Clear()));
  script._shownWithTable.push_back(stars);
  for (int i = 0; i < kStars; ++i) {
    // A dim star marks each place; the earned ones light over it.
    const Box box = At(0.5f, 0.5f, (i - 1) * 130.0f, 0, 104, 104);
    ui::MakeImage(fmt::format("Slot{}", i + 1), stars, box, kDimStar)->sprite = StarSprite();
    Image* star = ui::MakeImage(fmt::format("Star{}", i + 1), stars, box, kGold);
    star->sprite = StarSprite();
    star->gameObject->SetActive(false);
    script._stars.push_back(star->gameObject);
  }
}

void Buttons(GamePlayManager& manager, GameObject* panel, float width, float y,
             std::initializer_list<const char*> names) {
  GamePlayManager* m = &manager;
  const float step = width + 40.0f;
  float x = -(static_cast<float>(names.size()) - 1.0f) * step / 2.0f;
  for (const char* name : names) {
    const std::string label = name == std::string_view("Next")    ? "NEXT"
                              : name == std::string_view("Retry") ? "RETRY"
                                                                  : "HOME";
    const Color& color = name == std::string_view("Next") ? kGo : kButtonBlue;
    Button* button = ui::MakeButton(
        name, panel, label, At(0.5f, 0.0f, x, y, width, 100), [m, name] { m->UIClick(name); },
        color);
    button->gameObject->AddComponent<CanvasGroup>();
    x += step;
  }
}

}  // namespace

std::shared_ptr<AnimatorController> CompletePanelReveal(int stars, int rows) {
  auto clip = std::make_shared<AnimationClip>("Reveal");
  auto fadeIn = [&](const std::string& path, float at) {
    clip->Key(AnimatedProperty::Alpha, 0.0f, 0.0f, path)
        .Key(AnimatedProperty::Alpha, at, 0.0f, path)
        .Key(AnimatedProperty::Alpha, at + kFade, 1.0f, path);
  };
  auto grow = [&](const std::string& path, float at, float from, float overshoot) {
    clip->Key(AnimatedProperty::Scale, 0.0f, from, path)
        .Key(AnimatedProperty::Scale, at, from, path)
        .Key(AnimatedProperty::Scale, at + kFade * 0.7f, overshoot, path)
        .Key(AnimatedProperty::Scale, at + kFade * 1.2f, 1.0f, path);
  };
  fadeIn("TitleBar", 0.0f);
  fadeIn("Title", 0.1f);
  grow("TitleBar", 0.0f, 0.9f, 1.03f);
  clip->Event(0.05f, "PlayTopBarSound");
  for (int i = 0; i < stars; ++i) {
    const float at = kFirstStarAt + i * kStarStep;
    grow(fmt::format("Stars/Star{}", i + 1), at, 0.0f, 1.3f);
    clip->Event(at + 0.1f, "PlayStarCollect", i);
  }
  const float firstRow = FirstRowAt(stars);
  for (int i = 0; i < rows; ++i) {
    const float at = firstRow + i * kRowStepTime;
    fadeIn(fmt::format("Row{}", i), at);
    grow(fmt::format("Row{}", i), at, 0.92f, 1.0f);
    clip->Event(at, "PlayBarSound", i);
  }
  const float totalAt = firstRow + rows * kRowStepTime + 0.15f;
  fadeIn("Total", totalAt);
  grow("Total", totalAt, 1.25f, 0.96f);
  clip->Event(totalAt, "PlayCashSound");
  fadeIn("DoubleOffer", totalAt + 0.35f);
  for (const char* button : {"Home", "Retry", "Next"}) fadeIn(button, totalAt + 0.5f);
  clip->SetLength(totalAt + 0.5f + kFade);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Reveal", clip);
  return controller;
}

// Top to bottom: title bar, stars, the four rows, the total, the doubling offer, the buttons.
// `At` places an element by the point of it that matches its anchor (the top edge of a
// top-anchored one), so the offsets are the distances from the panel's edges. Rows, total and
// offer stay hidden until a table fills them: free drive has none.
void BuildCompletePanel(GamePlayManager& manager, GameObject* canvas) {
  GameObject* panel = Hidden(
      ui::MakeBoxPanel("CompletePanel", canvas, At(0.5f, 0.5f, 0, 0, kPanelWidth, 880), kPanel));
  manager._completePanel = panel;
  auto* script = panel->AddComponent<CompleteLevelPanelScript>();
  script->_gainColor = Color::White();
  script->_lossColor = kRed;
  ClipLibrary& clips = ClipLibrary::Get();
  script->_topBar = clips.Clip("panel_top_bar");
  script->_starCollect = clips.Clip("star_collect");
  script->_bar = clips.Clip("panel_bar");
  script->_cash = clips.Clip("cash_collect");

  TitleBar(panel, kPanelWidth, kGold, "Title", "LEVEL COMPLETE");
  Stars(*script, panel);
  for (int i = 0; i < kRows; ++i) {
    const Color band = i % 2 == 0 ? kBandLight : kBandDark;
    script->_containersLabelTexts.emplace_back();
    script->_containersCountTexts.emplace_back();
    GameObject* row =
        TableRow(fmt::format("Row{}", i), panel, kFirstRowTop - kRowStep * i, kRowWidth, kRowHeight,
                 band, 40, Color::White(), script->_containersLabelTexts.back(),
                 script->_containersCountTexts.back());
    script->_containers.push_back(Hidden(row));
  }
  script->_shownWithTable.push_back(
      Hidden(TableRow("Total", panel, kTotalTop, kRowWidth, 84, kBandTotal, 54, kGold,
                      script->_totalRewardLabelText, script->_totalRewardCountText)));

  GameObject* offer = Hidden(
      ui::MakeBoxPanel("DoubleOffer", panel, At(0.5f, 1.0f, 0, kTotalTop - 100, 640, 64), kOffer));
  // 84 of total and 16 of gap above it; the buttons' tops lie 24 below.
  offer->AddComponent<CanvasGroup>();
  // The whole offer is the button: a rewarded advertisement doubles the level's reward.
  offer->AddComponent<Button>();
  auto* reward = offer->AddComponent<MyRewardType>();
  reward->MyRewardtype = MyRewardType::RewardType::XReward;
  reward->Amount = 2;
  Text* caption =
      ui::MakeText("Caption", offer, "DOUBLE WITH AN AD", At(0.0f, 0.5f, 24, 0, 360, 60), 32);
  caption->alignment = TextAnchor::MiddleLeft;
  Text* amount = ui::MakeText("Count", offer, "", At(1.0f, 0.5f, -24, 0, 250, 60), 36, kGold);
  amount->alignment = TextAnchor::MiddleRight;
  script->_doubleRewardCountText = amount;

  // Free drive pays nothing at its end: what the player picked up is already theirs.
  Text* note = ui::MakeText("FreeDriveNote", panel, "THE CASH YOU PICKED UP\nON THE ROAD IS YOURS",
                            At(0.5f, 0.5f, 0, 40, kRowWidth, 140), 44);
  script->_hiddenWithTable.push_back(note->gameObject);
  Buttons(manager, panel, 270, 36, {"Home", "Retry", "Next"});
  auto* reveal = panel->AddComponent<Animator>();
  reveal->updateMode = Animator::UpdateMode::UnscaledTime;
  reveal->controller = CompletePanelReveal(kStars, kRows);
}

// The title bar, the cash of the level (a failure takes none away) and the way out.
void BuildFailPanel(GamePlayManager& manager, GameObject* canvas) {
  GameObject* fail = Hidden(ui::MakeBoxPanel("FailPanel", canvas, kModal, kPanel));
  manager._failPanel = fail;
  manager._levelFailLabel = TitleBar(fail, kModal.size.x, kRed, "Label", "");
  Ref<Text> caption;
  Ref<Text> cash;
  TableRow("CashRow", fail, -215, kModal.size.x - 100, 84, kBandTotal, 46, Color::White(), caption,
           cash);
  caption->text = "CASH COLLECTED";
  cash->color = kGold;
  cash->fontSize = 54;
  manager._levelFailCashTxt = cash;
  Text* hint = ui::MakeText("Hint", fail, "CASH PICKED UP ON THE ROAD STAYS YOURS",
                            At(0.5f, 1.0f, 0, -320, kModal.size.x - 100, 50), 30, kMuted);
  hint->wrap = false;
  Buttons(manager, fail, 300, 90, {"Home", "Retry"});
}

}  // namespace wh::level_hud
