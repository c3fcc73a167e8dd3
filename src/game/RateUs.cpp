/*
 * Moves the rating prompt between its panels and keeps the answer in the key-value store. Enabling
 * the object brings back the star choice, a star click swaps it for one of the two invitations,
 * and an answer switches the whole object off, so the next showing starts from the stars again.
 */
#include "game/RateUs.h"

#include "audio/IPanelSounds.h"
#include "platform/store/KeyValueStore.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void Click() {
  if (IPanelSounds* sounds = IPanelSounds::Instance()) sounds->PlayUiClick();
}

}  // namespace

void RateUs::OnEnable() {
  SetActive(_miniPanel, true);
  SetActive(_rateusPanel, false);
  SetActive(_feedbackPanel, false);
}

void RateUs::RatingStarClick(int num) {
  SetActive(_miniPanel, false);
  SetActive(num > 3 ? _rateusPanel : _feedbackPanel, true);
  Click();
}

void RateUs::GetRateUsPanelClick(std::string_view name) {
  KeyValueStore& store = Engine::Current().Store();
  if (name == "Later") {
    // Restarts the count only while kRated is not 1, so a player who has already answered keeps
    // the stored count as it is.
    if (store.GetInt(ProgressStore::kRated) != 1) store.SetInt(ProgressStore::kCountForRate, 0);
  } else if (name == "Feedback") {
    store.SetInt(ProgressStore::kRated, 1);
    SendEmail(_feedbackEmail, kEmailSubject);
  } else if (name == "RateNow") {
    store.SetInt(ProgressStore::kRated, 1);
    OpenLinkWithUrl(_storePageUrl);
  }
  gameObject->SetActive(false);
  Click();
}

void RateUs::SendEmail(std::string_view toEmail, std::string_view emailSubject) {
  OpenLinkWithUrl(ExternalLinks::MailTo(toEmail, emailSubject));
}

void RateUs::OpenLinkWithUrl(std::string_view url) {
  ExternalLinks::Open(Engine::Current().App(), url);
}

}  // namespace wh
