// The consent SDK's forms drawn in the menu's style: a first page that asks (accept, reject,
// manage options) and an options page with a switch each for ads and usage statistics, which
// is also the privacy options form of the settings.
#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/ConsentSdk.h"

namespace wh {

class Button;
class Text;

class ConsentDialog : public Behaviour, public consent::ConsentFormView {
 public:
  // Set by the builder.
  Ref<GameObject> _form, _consentPage, _optionsPage;
  Ref<Button> _adsSwitch, _analyticsSwitch;
  Ref<Text> _optionsBackLabel;

  void Open(Kind kind, const consent::ConsentChoice& current,
            std::function<void(consent::ConsentChoice)> answer) override;
  bool IsOpen() const { return static_cast<bool>(answer_); }

  // The buttons.
  void Accept() { Close({true, true}); }
  void Reject() { Close({false, false}); }
  void Manage();
  void ToggleAds();
  void ToggleAnalytics();
  void Confirm() { Close(draft_); }
  // Back to the first page, or, for the privacy options, closed with the choice unchanged.
  void Back();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowPage(bool options);
  void ShowSwitches();
  void Close(consent::ConsentChoice choice);

  Kind kind_ = Kind::Consent;
  consent::ConsentChoice current_, draft_;
  std::function<void(consent::ConsentChoice)> answer_;
};

}  // namespace wh
