#include "content/level/LevelPromptPanels.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "content/level/LevelPanelStyle.h"
#include "content/ui/RewardPanels.h"
#include "content/ui/StarSprite.h"
#include "content/vehicles/DrivingPanel.h"
#include "game/GamePlayManager.h"
#include "game/GpTutorial.h"
#include "game/RateUs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "services/RewardHandler.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_UIController.h"  // the pedals and arrows, to ring them

namespace wh::level_hud {
namespace {

using namespace level_style;
using ui::Box;

// The driving controls a page is about; each gets a ring.
enum class Control { Gas, Brake, Left, Right, Door, Camera, Reset };

struct TutorialPage {
  const char* title;
  const char* body;
  std::vector<Control> controls;
};

const TutorialPage kPages[] = {
    {"DRIVING",
     "Hold GAS to drive and BRAKE to slow down and stop. Steer with the two arrows on the left. "
     "The gear selector on the right picks D to drive and R to reverse.",
     {Control::Gas, Control::Brake, Control::Left, Control::Right}},
    {"STOPS",
     "Follow the glowing line and the map at the top right to the next stop. Drive slowly into "
     "the stop and the bus parks itself in the bay.",
     {}},
    {"DOORS",
     "At the stop press OPEN DOORS. Passengers get off and new ones get on. When all are seated, "
     "press CLOSE DOORS and drive on to the next stop.",
     {Control::Door}},
    {"CAMERA",
     "VIEW steps through the cameras: the chase view behind the bus, views from inside it, and "
     "one you turn by swiping. RESET puts the bus back on its wheels.",
     {Control::Camera, Control::Reset}},
};

constexpr float kCardWidth = 660.0f;
constexpr float kCardHeight = 430.0f;
constexpr float kRingMargin = 14.0f;

// Found through the controls' own references: a control may sit elsewhere on the canvas than
// the panel (the door button stays when the driving view is hidden at a stop).
GameObject* ControlObject(const Torv_MobileButtons& controls, Control control) {
  auto of = [](const auto& ref) -> GameObject* { return ref ? ref->gameObject : nullptr; };
  switch (control) {
    case Control::Gas:
      return of(controls.gasButton);
    case Control::Brake:
      return of(controls.brakeButton);
    case Control::Left:
      return of(controls.leftButton);
    case Control::Right:
      return of(controls.rightButton);
    case Control::Door:
      return controls.BusDoorBtn.Get();
    case Control::Camera: {
      Transform* view =
          controls._activeCamCoutnTxt ? controls._activeCamCoutnTxt->transform->Parent() : nullptr;
      return view ? view->gameObject : nullptr;
    }
    case Control::Reset:
      return controls.ResetBtn.Get();
  }
  return nullptr;
}

// A gold ring round a control, placed as the control is (same anchors, pivot and offset: the
// overlay, the driving panel and the canvas cover the same area).
void RingAround(GameObject* page, GameObject* control) {
  RectTransform* target = control ? control->GetComponent<RectTransform>() : nullptr;
  if (!target) {
    Log::Warning("The tutorial has no control to point at on page {:?}", page->name);
    return;
  }
  Transform* found = control->transform;
  Image* ring = ui::MakeImage(fmt::format("Ring{}", control->name), page, {}, kGold);
  ring->sprite = Sprite::Ring(0.12f);
  ring->raycastTarget = false;
  RectTransform* rect = ring->gameObject->GetComponent<RectTransform>();
  rect->anchorMin = target->anchorMin;
  rect->anchorMax = target->anchorMax;
  rect->pivot = target->pivot;
  rect->anchoredPosition = target->anchoredPosition;
  const float margin = kRingMargin * 2.0f;
  rect->sizeDelta = target->sizeDelta + Vector2{margin, margin};
  // The ring grows about the control's centre, not its pivot.
  rect->anchoredPosition +=
      Vector2{(rect->pivot.x - 0.5f) * margin, (rect->pivot.y - 0.5f) * margin};
  if (found->gameObject->ActiveSelf()) return;
  // A control that shows only later (the door button, at a stop) is shown where it will be.
  Text* label = nullptr;
  std::vector<Text*> texts;
  found->gameObject->GetComponentsInChildren<Text>(texts, true);
  for (Text* t : texts) {
    if (t->gameObject->ActiveSelf()) {
      label = t;
      break;
    }
  }
  GameObject* ghost = ui::MakeImage("Ghost", ring->gameObject, {}, kGhost)->gameObject;
  ghost->GetComponent<Image>()->raycastTarget = false;
  RectTransform* ghostRect = ghost->GetComponent<RectTransform>();
  ghostRect->sizeDelta = target->sizeDelta;
  if (label) {
    ui::MakeText("Label", ghost, label->text, At(0.5f, 0.5f, 0, 0, target->sizeDelta.x - 20, 60),
                 label->fontSize, kInk);
  }
}

GameObject* Card(GameObject* page, int index, const TutorialPage& content) {
  GameObject* card =
      ui::MakeBoxPanel("Card", page, At(0.5f, 0.5f, 0, 80, kCardWidth, kCardHeight), kPanel);
  Text* title =
      ui::MakeText("Title", card, content.title, At(0.0f, 1.0f, 36, -30, 420, 70), 52, kGold);
  title->alignment = TextAnchor::MiddleLeft;
  Text* count = ui::MakeText("Page", card, fmt::format("{} / {}", index + 1, std::size(kPages)),
                             At(1.0f, 1.0f, -36, -30, 150, 70), 32, kMuted);
  count->alignment = TextAnchor::MiddleRight;
  Text* body =
      ui::MakeText("Body", card, content.body, At(0.5f, 1.0f, 0, -116, kCardWidth - 72, 200), 34);
  body->alignment = TextAnchor::UpperLeft;
  return card;
}

}  // namespace

void BuildTutorial(GamePlayManager& manager, GameObject* hud) {
  // Dims the driving view and takes its touches while the pages are read.
  GameObject* overlay = Hidden(ui::MakePanel("Tutorial", hud, Color(0.0f, 0.0f, 0.0f, 0.5f)));
  manager._tutorial = overlay;
  auto* tutorial = overlay->AddComponent<GpTutorial>();
  Torv_MobileButtons* controls = DrivingPanel::Controls(hud);
  tutorial->_mobileButtons = controls;
  const int last = static_cast<int>(std::size(kPages)) - 1;
  for (int i = 0; i <= last; ++i) {
    const TutorialPage& content = kPages[i];
    GameObject* page = ui::MakePanel(fmt::format("Step{}", i + 1), overlay, Color::Clear());
    page->SetActive(i == 0);
    tutorial->_tutorialObjects.push_back(page);
    for (Control control : content.controls) {
      RingAround(page, controls ? ControlObject(*controls, control) : nullptr);
    }
    GameObject* card = Card(page, i, content);
    const Box button = At(1.0f, 0.0f, -36, 36, 240, 90);
    if (i < last) {
      ui::MakeButton(
          "Next", card, "NEXT", button, [tutorial] { tutorial->GetClick(); }, kGo);
      continue;
    }
    // The camera page's own view number, as on the VIEW button.
    GameObject* badge =
        ui::MakeBoxPanel("ViewBadge", card, At(0.0f, 0.0f, 36, 36, 200, 90), kBandLight);
    Text* caption = ui::MakeText("Label", badge, "VIEW", At(0.0f, 0.5f, 20, 0, 100, 80), 30);
    caption->alignment = TextAnchor::MiddleLeft;
    tutorial->_camCountTxt =
        ui::MakeText("Count", badge, "1", At(1.0f, 0.5f, -20, 0, 60, 80), 48, kGold);
    ui::MakeButton(
        "Start", card, "DRIVE", button, [tutorial] { tutorial->CamClick(); }, kGo);
  }
}

// The star choice, then one of the two invitations. Each panel: a title, a line, its buttons.
RateUs* BuildRateUsPanel(const char* name, GameObject* canvas, const Box& box, bool compact) {
  GameObject* root = Hidden(ui::MakeBoxPanel(name, canvas, box, kPanel));
  auto* rate = root->AddComponent<RateUs>();
  const float w = box.size.x;
  const float titleSize = compact ? 36.0f : 52.0f;
  const float lineSize = compact ? 26.0f : 34.0f;
  const float buttonHeight = compact ? 70.0f : 90.0f;
  auto part = [&](const char* partName, const char* title, const char* line) {
    GameObject* p = ui::MakePanel(partName, root, Color::Clear());
    ui::MakeText("Title", p, title, At(0.5f, 1.0f, 0, -20, w - 40, titleSize * 1.4f), titleSize,
                 kGold);
    ui::MakeText("Line", p, line,
                 At(0.5f, 1.0f, 0, -30 - titleSize * 1.4f, w - 40, lineSize * 2.6f), lineSize);
    return p;
  };
  auto button = [&](GameObject* p, const char* label, const char* click, float x, float y,
                    float width, const Color& color) {
    ui::MakeButton(
        click, p, label, At(0.5f, 0.0f, x, y, width, buttonHeight),
        [rate, click] { rate->GetRateUsPanelClick(click); }, color);
  };
  // An invitation's two buttons: side by side, or in the corner the one that goes on above.
  auto choice = [&](GameObject* p, const char* label, const char* click) {
    if (compact) {
      button(p, label, click, 0, 32 + buttonHeight, w - 40, kGo);
      button(p, "LATER", "Later", 0, 20, w - 40, kButtonBlue);
      return;
    }
    const float half = (w - 60.0f) / 2.0f;
    button(p, "LATER", "Later", -(half + 20.0f) / 2.0f, 20, half, kButtonBlue);
    button(p, label, click, (half + 20.0f) / 2.0f, 20, half, kGo);
  };

  GameObject* mini = part("MiniPanel", "ENJOYING IT?", "TAP A STAR TO RATE WHEELHAVEN");
  const float star = compact ? 50.0f : 80.0f;
  const float gap = compact ? 10.0f : 24.0f;
  for (int n = 1; n <= 5; ++n) {
    const float x = (n - 3) * (star + gap);
    Button* b = ui::MakeButton(
        fmt::format("Star{}", n), mini, "", At(0.5f, 0.0f, x, 40 + buttonHeight, star, star),
        [rate, n] { rate->RatingStarClick(n); }, kGold);
    b->GetComponent<Image>()->sprite = StarSprite();
  }
  button(mini, "LATER", "Later", 0, 20, w - 40, kButtonBlue);

  GameObject* store = part("RateUsPanel", "THANK YOU!", "WOULD YOU RATE US ON THE STORE?");
  choice(store, "RATE NOW", "RateNow");
  GameObject* feedback = part("FeedbackPanel", "TELL US MORE", "WHAT SHOULD WE MAKE BETTER?");
  choice(feedback, "FEEDBACK", "Feedback");

  rate->_miniPanel = mini;
  rate->_rateusPanel = Hidden(store);
  rate->_feedbackPanel = Hidden(feedback);
  const ExternalLinks::Settings links = ExternalLinks::LoadSettings(Engine::Current().Resources());
  rate->_feedbackEmail = links.feedbackAddress;
  rate->_storePageUrl = links.storePage;
  return rate;
}

void BuildRewardHandler(GameObject* canvas) {
  // A level shows only the prompt in the corner; the centred one is the main menu's.
  auto* handler = GameObject::Create("RewardHandler")->AddComponent<RewardHandler>();
  // Beside the level-complete panel (its right edge at 1000 + 320 canvas units from the
  // left on a 4:3 screen, the narrowest the game supports).
  handler->_rateusPanelBottomRight =
      BuildRateUsPanel("RateUsBottomRight", canvas, At(1.0f, 0.0f, -8, 8, 320, 380), true)
          ->gameObject;
  reward_ui::BuildRewardPanels(*handler, canvas);
}

}  // namespace wh::level_hud
