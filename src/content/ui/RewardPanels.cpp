#include "content/ui/RewardPanels.h"

#include <memory>

#include "content/level/LevelPanelStyle.h"
#include "content/ui/GameRewardTargets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "services/RewardConsoleCommands.h"
#include "services/RewardHandler.h"

namespace wh::reward_ui {
namespace {

using namespace level_style;

struct Panel {
  GameObject* root = nullptr;
  Text* title = nullptr;
  Text* body = nullptr;
};

// Sizes of the two places: the centre one is the level's modal box, which hides the driving
// view's hints under it; the corner one is the rating prompt's, beside the level-complete panel.
struct Place {
  ui::Box box;
  float titleBar, titleSize, bodySize;
  ui::Box ok;
};
const Place kCentre{kModal, 110, 52, 40, At(0.5f, 0.0f, 0, 40, 320, 100)};
const Place kCorner{At(1.0f, 0.0f, -8, 8, 320, 380), 70, 28, 26, At(0.5f, 0.0f, 0, 20, 200, 70)};

// A box with a title (information panels only), a message and an OK button that closes it.
Panel MakePanel(RewardHandler& handler, GameObject* canvas, const char* name, bool centre,
                bool withTitle) {
  Panel p;
  const Place& at = centre ? kCentre : kCorner;
  const float w = at.box.size.x, h = at.box.size.y;
  GameObject* parent = canvas;
  if (centre) {
    // The dim backing takes the touches meant for the screen under the panel.
    p.root = ui::MakePanel(name, canvas, Color(0.0f, 0.0f, 0.0f, 0.6f));
    parent = p.root;
  }
  GameObject* card = ui::MakeBoxPanel(centre ? "Card" : name, parent, at.box, kPanel);
  if (!centre) p.root = card;
  // The gold edge sets the panel apart from the dark panels it shows over.
  auto* edge = card->AddComponent<Outline>();
  edge->effectColor = kGold;
  edge->effectDistance = {4.0f, 4.0f};
  float top = 20.0f;
  if (withTitle) {
    ui::MakeImage("TitleBar", card, At(0.5f, 1.0f, 0, 0, w, at.titleBar), kGold);
    p.title = ui::MakeText("Title", card, "", At(0.5f, 1.0f, 0, -10, w - 30, at.titleBar - 20),
                           at.titleSize, kInk);
    p.title->alignment = TextAnchor::MiddleCenter;
    top = at.titleBar + 20.0f;
  }
  const float bottom = at.ok.position.y + at.ok.size.y + 20.0f;
  p.body = ui::MakeText("Message", card, "", At(0.5f, 1.0f, 0, -top, w - 40, h - top - bottom),
                        at.bodySize);
  p.body->alignment = TextAnchor::MiddleCenter;
  ui::MakeButton(
      "OK", card, "OK", at.ok, [&handler] { handler.HidePanels(); }, kGo);
  p.root->SetActive(false);
  return p;
}

}  // namespace

void BuildRewardPanels(RewardHandler& handler, GameObject* canvas) {
  const Panel successCentre = MakePanel(handler, canvas, "RewardSuccessCentre", true, false);
  const Panel infoCentre = MakePanel(handler, canvas, "RewardInfoCentre", true, true);
  const Panel successCorner = MakePanel(handler, canvas, "RewardSuccessBottomRight", false, false);
  const Panel infoCorner = MakePanel(handler, canvas, "RewardInfoBottomRight", false, true);
  handler._rewardSuccessPanelCentre = successCentre.root;
  handler._rewardTextCentre = successCentre.body;
  handler._infoPanelCentre = infoCentre.root;
  handler._infoPanelCentreTitleTxt = infoCentre.title;
  handler._infoPanelCentreDescTxt = infoCentre.body;
  handler._rewardSuccessPanelBottomRight = successCorner.root;
  handler._rewardTextBottomRight = successCorner.body;
  handler._infoPanelBottomRight = infoCorner.root;
  handler._infoPanelBottomRightTitleTxt = infoCorner.title;
  handler._infoPanelBottomRightDescTxt = infoCorner.body;
  handler.targets = std::make_shared<GameRewardTargets>();
  RegisterRewardConsoleCommands();
}

}  // namespace wh::reward_ui
