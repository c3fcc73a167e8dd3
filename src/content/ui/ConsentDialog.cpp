#include "content/ui/ConsentDialog.h"

#include "audio/IPanelSounds.h"
#include "content/menu/MenuStyle.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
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
  if (auto* sdk = consent::ConsentSdk::Find(); sdk && sdk->FormView() == this) {
    sdk->SetFormView(nullptr);
  }
}

void ConsentDialog::Open(Kind kind, const consent::ConsentChoice& current,
                         std::function<void(consent::ConsentChoice)> answer) {
  kind_ = kind;
  current_ = draft_ = current;
  answer_ = std::move(answer);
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

void ConsentDialog::Back() {
  if (kind_ == Kind::PrivacyOptions) {
    Close(current_);
    return;
  }
  Click();
  ShowPage(false);
}

void ConsentDialog::ShowPage(bool options) {
  SetActive(_consentPage, !options);
  SetActive(_optionsPage, options);
  ShowSwitches();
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
  answer_ = nullptr;
  answer(choice);
}

}  // namespace wh
