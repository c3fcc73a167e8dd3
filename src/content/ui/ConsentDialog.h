// The consent SDK's forms drawn in the menu's style: a first page that asks (accept, reject,
// manage options) and an options page with a switch each for ads and usage statistics, which
// is also the privacy options form of the settings. While a form is up it takes the keys:
// arrows and Tab move an outline over its buttons, Return or Space press, Escape goes back.
#pragma once

#include <functional>
#include <vector>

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
  // Each page's buttons in key order; each carries a disabled Outline, the focus mark.
  std::vector<Ref<Button>> _consentButtons, _optionButtons;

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
  // After the per-frame updates, so the menu under the form sees it still up this frame and
  // leaves a key that closes it alone.
  void LateUpdate() override;

 private:
  void ShowPage(bool options);
  const std::vector<Ref<Button>>& PageButtons() const;
  void MoveFocus(int step);
  void ShowFocus();
  void ShowSwitches();
  void Close(consent::ConsentChoice choice);

  Kind kind_ = Kind::Consent;
  consent::ConsentChoice current_, draft_;
  std::function<void(consent::ConsentChoice)> answer_;
  bool onOptions_ = false;
  size_t focus_ = 0;
  // Set by a key, cleared by a pointer: the outline shows only meanwhile.
  bool keysInUse_ = false;
};

}  // namespace wh
