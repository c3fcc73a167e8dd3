/*
 * Builds the consent dialog's objects and wires them to a ConsentDialog. BuildConsentDialog makes
 * the canvas and adds the component first, then the two page builders fill its references and
 * button lists, and last the form is switched off until Open shows it. The two pages lie on top of
 * each other in one box, and the dialog shows one at a time. The button handlers keep a plain
 * pointer to the dialog, which sits on the canvas above them.
 */
#include "content/ui/ConsentDialogLayout.h"

#include "content/menu/MenuStyle.h"
#include "content/ui/ConsentDialog.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace wh {
namespace {

using menu_style::At;

const Color kBackdrop{0.0f, 0.0f, 0.0f, 0.7f};
const Color kDialog{0.05f, 0.08f, 0.14f, 1.0f};
const Color kNote{0.7f, 0.74f, 0.82f, 1.0f};
constexpr float kButtonFont = 38.0f;

// A button in the dialog's key order should come from here: ShowFocus passes over one without an
// Outline, so the keys would reach it with no mark to show it.
Button* DialogButton(const char* name, GameObject* parent, const char* label, const ui::Box& box,
                     std::function<void()> click, const Color& color) {
  Button* button = ui::MakeButton(name, parent, label, box, std::move(click), color);
  if (auto* text = button->GetComponentInChildren<Text>(true)) text->fontSize = kButtonFont;
  // The keys' focus mark, shown by the dialog on the focused button.
  auto* mark = button->gameObject->AddComponent<Outline>();
  mark->effectColor = Color::White();
  mark->effectDistance = {6.0f, 6.0f};
  mark->SetEnabled(false);
  return button;
}

void BuildConsentPage(ConsentDialog& dialog, GameObject* box) {
  GameObject* page =
      ui::MakeBoxPanel("ConsentPage", box, At(0.5f, 0.5f, 0, 0, 1200, 760), Color::Clear());
  ui::MakeText("Title", page, "YOUR PRIVACY CHOICES", At(0.5f, 1.0f, 0, -80, 1100, 100), 60,
               menu_style::kGold);
  ui::MakeText("Message", page,
               "Wheelhaven is free to play because it shows ads. With your consent we also count "
               "which modes and levels are played, to make the game better. Nothing you choose "
               "here leaves this computer, and you can change your mind at any time in the "
               "settings.",
               At(0.5f, 0.5f, 0, 50, 1080, 330), 38);
  ConsentDialog* d = &dialog;
  // The order is the key order, kept left to right as placed at -375, 0 and 375, so the right
  // arrow moves right. At 340 wide the buttons stand 35 apart.
  dialog._consentButtons = {
      DialogButton(
          "Accept", page, "ACCEPT ALL", At(0.5f, 0.0f, -375, 100, 340, 110), [d] { d->Accept(); },
          menu_style::kGreen),
      DialogButton(
          "Reject", page, "REJECT ALL", At(0.5f, 0.0f, 0, 100, 340, 110), [d] { d->Reject(); },
          menu_style::kGrey),
      DialogButton(
          "Manage", page, "MANAGE OPTIONS", At(0.5f, 0.0f, 375, 100, 340, 110),
          [d] { d->Manage(); }, menu_style::kBlue)};
  dialog._consentPage = page;
}

// A row of the options page: what it is about on the left, its switch on the right.
Button* SwitchRow(GameObject* page, const char* name, const char* label, const char* note, float y,
                  std::function<void()> toggle) {
  GameObject* row =
      ui::MakeBoxPanel(name, page, At(0.5f, 0.5f, 0, y, 1080, 150), menu_style::kCard);
  Text* title = ui::MakeText("Label", row, label, At(0.0f, 0.5f, 40, 30, 700, 64), 44);
  Text* detail = ui::MakeText("Note", row, note, At(0.0f, 0.5f, 40, -32, 700, 50), 30, kNote);
  title->alignment = detail->alignment = TextAnchor::MiddleLeft;
  // The label and colour are only a start: ShowSwitches sets both from the draft each time a page
  // is shown.
  return DialogButton("Switch", row, "ON", At(1.0f, 0.5f, -40, 0, 220, 100), std::move(toggle),
                      menu_style::kGreen);
}

void BuildOptionsPage(ConsentDialog& dialog, GameObject* box) {
  GameObject* page =
      ui::MakeBoxPanel("OptionsPage", box, At(0.5f, 0.5f, 0, 0, 1200, 760), Color::Clear());
  ui::MakeText("Title", page, "PRIVACY OPTIONS", At(0.5f, 1.0f, 0, -80, 1100, 100), 60,
               menu_style::kGold);
  ConsentDialog* d = &dialog;
  dialog._adsSwitch = SwitchRow(page, "Ads", "ADS", "Ads between scenes and for rewards", 115,
                                [d] { d->ToggleAds(); });
  dialog._analyticsSwitch =
      SwitchRow(page, "Analytics", "USAGE STATISTICS", "Which modes and levels are played", -65,
                [d] { d->ToggleAnalytics(); });
  Button* confirm = DialogButton(
      "Confirm", page, "CONFIRM", At(0.5f, 0.0f, 200, 100, 340, 110), [d] { d->Confirm(); },
      menu_style::kGreen);
  Button* back = DialogButton(
      "Back", page, "BACK", At(0.5f, 0.0f, -200, 100, 340, 110), [d] { d->Back(); },
      menu_style::kGrey);
  // Kept because Open rewrites it: BACK for the consent form, CANCEL for the privacy options.
  dialog._optionsBackLabel = back->GetComponentInChildren<Text>(true);
  // Top to bottom, then left to right: both switches, back at -200, confirm at 200. Focus starts
  // on the first, the ads switch, not on confirm.
  dialog._optionButtons = {dialog._adsSwitch, dialog._analyticsSwitch, back, confirm};
  dialog._optionsPage = page;
}

}  // namespace

ConsentDialog* BuildConsentDialog(GameObject* owner, int sortingOrder) {
  GameObject* canvas = ui::MakeCanvas("ConsentCanvas", sortingOrder);
  canvas->transform->SetParent(owner->transform, false);
  // The component sits on the canvas and not on the form, since the form is inactive until opened
  // and an inactive object gets no LateUpdate.
  auto* dialog = canvas->AddComponent<ConsentDialog>();
  GameObject* form = ui::MakePanel("ConsentForm", canvas, kBackdrop);
  GameObject* box = ui::MakeBoxPanel("Dialog", form, At(0.5f, 0.5f, 0, 0, 1200, 760), kDialog);
  BuildConsentPage(*dialog, box);
  BuildOptionsPage(*dialog, box);
  form->SetActive(false);
  dialog->_form = form;
  return dialog;
}

}  // namespace wh
