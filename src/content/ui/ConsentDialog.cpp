/*
 * Shows the consent SDK's form and hands the player's choice back. Awake offers the dialog to the
 * SDK as its form view; Open then stores the choice in force, a draft copy and the answer
 * callback, and that callback being set is what counts as open. The switches change only the
 * draft, and accepting, rejecting or confirming ends in Close, which passes on one choice. Keys
 * are read in LateUpdate and press the marked button through its onClick, so they run the same
 * handlers as a pointer.
 */
#include "content/ui/ConsentDialog.h"

#include "audio/IPanelSounds.h"
#include "content/menu/MenuStyle.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace wh {
namespace {

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void Click() {
  if (IPanelSounds* sounds = IPanelSounds::Instance()) sounds->PlayUiClick();
}

void ShowSwitch(Button* button, bool on) {
  if (!button) return;
  if (auto* image = button->GetComponent<Image>()) {
    image->color = on ? menu_style::kGreen : menu_style::kGrey;
  }
  if (auto* label = button->GetComponentInChildren<Text>(true)) label->text = on ? "ON" : "OFF";
}

}  // namespace

void ConsentDialog::Awake() {
  consent::ConsentSdk& sdk = consent::ConsentSdk::Get();
  // The first dialog of the run serves it; one made by a later copy of the scene stands by.
  if (!sdk.FormView()) sdk.SetFormView(this);
}

void ConsentDialog::OnDestroy() {
  // A dialog standing by must not withdraw the one that serves, hence the comparison with this.
  if (auto* sdk = consent::ConsentSdk::Find(); sdk && sdk->FormView() == this) {
    sdk->SetFormView(nullptr);
  }
}

void ConsentDialog::Open(Kind kind, const consent::ConsentChoice& current,
                         std::function<void(consent::ConsentChoice)> answer) {
  kind_ = kind;
  current_ = draft_ = current;
  answer_ = std::move(answer);
  keysInUse_ = false;
  if (_optionsBackLabel) _optionsBackLabel->text = kind == Kind::Consent ? "BACK" : "CANCEL";
  SetActive(_form, true);
  ShowPage(kind == Kind::PrivacyOptions);
}

void ConsentDialog::Manage() {
  Click();
  // Managing starts from everything allowed, as the player last saw the first page offer it.
  draft_ = kind_ == Kind::Consent ? consent::ConsentChoice{true, true} : current_;
  ShowPage(true);
}

void ConsentDialog::ToggleAds() {
  Click();
  draft_.ads = !draft_.ads;
  ShowSwitches();
}

void ConsentDialog::ToggleAnalytics() {
  Click();
  draft_.analytics = !draft_.analytics;
  ShowSwitches();
}

// The privacy options have no first page to return to, so going back closes the form with the
// choice it was opened with and drops the draft. Close plays the click in that case.
void ConsentDialog::Back() {
  if (kind_ == Kind::PrivacyOptions) {
    Close(current_);
    return;
  }
  Click();
  ShowPage(false);
}

void ConsentDialog::ShowPage(bool options) {
  // Set before ShowFocus, which asks PageButtons for the page now showing. The focus returns to 0
  // because an index from the other page may not fit this one.
  onOptions_ = options;
  focus_ = 0;
  SetActive(_consentPage, !options);
  SetActive(_optionsPage, options);
  ShowSwitches();
  ShowFocus();
}

void ConsentDialog::LateUpdate() {
  if (!IsOpen()) return;
  if (!Engine::Current().GetInput().PointerEvents().empty() && keysInUse_) {
    keysInUse_ = false;
    ShowFocus();
  }
  const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
  if (Input::GetKeyDown(Key::Escape)) {
    // On the first page Escape does nothing: the player has to answer.
    if (onOptions_) Back();
  } else if (Input::GetKeyDown(Key::Tab)) {
    MoveFocus(shift ? -1 : 1);
  } else if (Input::GetKeyDown(Key::RightArrow) || Input::GetKeyDown(Key::DownArrow)) {
    MoveFocus(1);
  } else if (Input::GetKeyDown(Key::LeftArrow) || Input::GetKeyDown(Key::UpArrow)) {
    MoveFocus(-1);
  } else if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) {
    // A press is for the button the player can see marked, never a guess.
    if (!keysInUse_) {
      MoveFocus(0);
    } else if (focus_ < PageButtons().size() && PageButtons()[focus_]) {
      PageButtons()[focus_]->onClick.Invoke();
    }
  }
}

const std::vector<Ref<Button>>& ConsentDialog::PageButtons() const {
  return onOptions_ ? _optionButtons : _consentButtons;
}

void ConsentDialog::MoveFocus(int step) {
  const size_t count = PageButtons().size();
  if (count == 0) return;
  // The first key only shows where the focus is.
  const int n = static_cast<int>(count);
  // Adding n before the remainder wraps a step back: with 3 buttons, focus 0 and step -1 give (0 -
  // 1 + 3) % 3 = 2, the last one.
  if (keysInUse_) focus_ = static_cast<size_t>((static_cast<int>(focus_) + step + n) % n);
  keysInUse_ = true;
  ShowFocus();
}

void ConsentDialog::ShowFocus() {
  // Goes over both pages, so a mark left on the page being hidden goes out too.
  for (const auto* page : {&_consentButtons, &_optionButtons}) {
    for (size_t i = 0; i < page->size(); ++i) {
      Button* button = (*page)[i].Get();
      Outline* mark = button ? button->GetComponent<Outline>() : nullptr;
      if (mark) mark->SetEnabled(keysInUse_ && page == &PageButtons() && i == focus_);
    }
  }
}

void ConsentDialog::ShowSwitches() {
  ShowSwitch(_adsSwitch, draft_.ads);
  ShowSwitch(_analyticsSwitch, draft_.analytics);
}

void ConsentDialog::Close(consent::ConsentChoice choice) {
  if (!answer_) return;
  Click();
  SetActive(_form, false);
  // The answer may open another form at once; it must find this one free.
  auto answer = std::move(answer_);
  // A moved-from std::function may still hold a target; clearing it makes IsOpen false before the
  // callback runs.
  answer_ = nullptr;
  answer(choice);
}

}  // namespace wh
