/*
 * Carries one reward offer at a time from click to outcome. HandleReward stores the offer's type,
 * amount and panel position, and the later outcome calls read them back to apply the reward and
 * choose the panel. GrantReward frees the handler for a new offer at once, while after a failed or
 * cancelled offer it stays busy until HidePanels. The scene's targets do the work outside this
 * class, and default ones stand in while none are set.
 */
#include "services/RewardHandler.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsInitializer.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

// Used while a scene has set no targets: every owner reads absent, every sound is silent.
RewardTargets& NoTargets() {
  static RewardTargets none;
  return none;
}

constexpr const char* kHighlight = "<color=#FFBC36>";

}  // namespace

void RewardHandler::Awake() {
  Invoke([this] { Register(); }, kRegistrationDelay);
}

void RewardHandler::Register() {
  // The scene of the older handler still runs (a load in progress, an added scene): it keeps
  // the registration and this one goes.
  if (instance_ && instance_ != this) {
    // Destroying this one leaves the registration alone, because OnDestroy clears it only when it
    // points to the object being destroyed.
    Engine::Current().Destroy(this);
    return;
  }
  instance_ = this;
}

void RewardHandler::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

RewardTargets& RewardHandler::Targets() const {
  return targets ? *targets : NoTargets();
}

// The amount matters for cash and XReward alone: XReward with 3 gives "3X'ed" inside the
// highlight, and cash goes through FormatN0. The two types that break out return an empty string.
std::string RewardHandler::SuccessText(RewardType type, int32_t amount) {
  switch (type) {
    case RewardType::GetCash:
    case RewardType::GetCashAdPart:
      return fmt::format("YOU HAVE BEEN REWARDED WITH {}{}$ </color> SUCCESSFULLY", kHighlight,
                         FormatN0(amount));
    case RewardType::RefillFuel:
      return fmt::format("YOUR BUS's FUEL TANK HAS BEEN {}REFILLED</color> SUCCESSFULLY",
                         kHighlight);
    case RewardType::UnlockLevel:
      return fmt::format("YOUR SELECTED LEVEL HAS BEEN {}UNLOCKED</color> SUCCESSFULLY",
                         kHighlight);
    case RewardType::PlayLevelOnce:
      return fmt::format("YOUR SELECTED LEVEL IS READY TO BE PLAYED {}ONCE</color>", kHighlight);
    case RewardType::XReward:
      return fmt::format("YOU HAVE {}{}X'ed</color> YOUR REWARD SUCCESSFULLY", kHighlight, amount);
    case RewardType::DoubleReward:
    case RewardType::ContinueOnCrash:
      break;
  }
  return {};
}

void RewardHandler::HandleReward(RewardType rewardType, int32_t amount, bool shouldTimePause,
                                 InfoPanelPosition infoPanelPosition) {
  // A second click during an offer is dropped whole, so it cannot overwrite the type, amount or
  // saved clock state of the first.
  if (_rewardInProgress) return;
  _rewardInProgress = true;

  RewardTargets& to = Targets();
  // No commercial break right after a reward that lets the player drive on.
  if ((rewardType == RewardType::XReward || rewardType == RewardType::RefillFuel) && to.InLevel() &&
      !to.LevelCompletePanelOpen())
    to.RestartCommercialBreak();

  // Must be read before the next line stops the clock; otherwise the offer's own pause would look
  // like an earlier one and HidePanels would leave the game frozen.
  _isTimeAlreradyPaused = Time::TimeScale() == 0.0f;
  if (shouldTimePause) Time::SetTimeScale(0.0f);

  // Stored before the ad is requested, since the info panel below and the outcome calls depend on
  // these fields.
  _rewardType = rewardType;
  _infoPanelPos = infoPanelPosition;
  _amount = amount;

  IAdsManager* ads = IAdsManager::Instance();
  if (ads && ads->CheckIfRewardInterRewardVidAdIsLoaded()) {
    ads->ShowLoadedRewardInterRewardVidAds();
  } else {
    // The offer still counts as running while this panel is open; HidePanels ends it.
    ShowInfoPanel(_adsNotAvailTitleText, _adsNotAvailDescText);
    to.PlayInfoPanelSound();
  }
  LogOfferEvent();
}

// Picks the event name by reward and place. An XReward of 2 during a level logs
// "Clicked_For_XRward_GP_2", but with the level-complete panel open it logs the name without the
// amount. Cash outside the main menu falls through to the general name.
void RewardHandler::LogOfferEvent() const {
  const RewardTargets& to = Targets();
  std::string name;
  if (_rewardType == RewardType::GetCash && to.InMainMenu()) {
    name = to.GaragePanelOpen() ? "Clicked_For_Cash_Garage" : "Clicked_For_Cash_MM";
  } else if (_rewardType == RewardType::XReward && to.InLevel()) {
    name = to.LevelCompletePanelOpen() ? "Clicked_For_XRward_Level_Comp"
                                       : fmt::format("Clicked_For_XRward_GP_{}", _amount);
  } else {
    name = fmt::format("Clicked_For_Reward_{}", MyRewardType::Name(_rewardType));
  }
  AnalyticsInitializer::LogEventIfReady(name);
}

// Applies the stored offer first and shows the success panel only if its owner took it. The flag
// is cleared before the callback, so a listener may start a new offer.
void RewardHandler::GrantReward() {
  if (ApplyReward()) ShowSuccessPanel(_rewardType);
  _rewardInProgress = false;
  Targets().PlaySuccessPanelSound();
  // The reason has no meaning when `granted` is true; it just fills the parameter.
  if (onRewardOutcome) onRewardOutcome(true, IAdsManager::RewardUnsuccessfulReason::UserClosedAd);
}

bool RewardHandler::ApplyReward() {
  RewardTargets& to = Targets();
  switch (_rewardType) {
    case RewardType::GetCash:
    case RewardType::GetCashAdPart:
      // Cash goes straight into the store and needs no target, so it is paid in any scene. The
      // menu is then told to refresh its display if it is active.
      ProgressStore::AddCash(Engine::Current().Store(), _amount);
      if (to.InMainMenu()) to.RefreshMenuCash(_rewardType == RewardType::GetCashAdPart);
      return true;
    case RewardType::RefillFuel:
      return to.RefillFuel();
    case RewardType::UnlockLevel:
      return to.UnlockLevel();
    case RewardType::PlayLevelOnce:
      return to.PlayLevelOnce();
    case RewardType::XReward:
      return to.MultiplyReward(_amount);
    case RewardType::ContinueOnCrash:
      if (to.InParkingLevel()) {
        to.ContinueOnCrash();
        // With no success panel to close, HidePanels is not there to restart the clock, so it
        // happens here unless the game was already paused before the offer.
        if (!_isTimeAlreradyPaused) Time::SetTimeScale(1.0f);
      }
      return false;  // the game goes on instead of a panel
    case RewardType::DoubleReward:
      break;
  }
  return false;
}

// Leaves `_rewardInProgress` set, so other offers stay blocked while the message is open.
void RewardHandler::RewardUnSuccessful(IAdsManager::RewardUnsuccessfulReason reason) {
  if (reason == IAdsManager::RewardUnsuccessfulReason::UserClosedAd)
    ShowInfoPanel(_rewardCancelledTitleText, _rewardCancelledDescText);
  else
    ShowInfoPanel(_adsNotAvailTitleText, _adsNotAvailDescText);
  Targets().PlayInfoPanelSound();
  if (onRewardOutcome) onRewardOutcome(false, reason);
}

// Missing texts or panels are skipped one by one, so a scene may set just some of them.
void RewardHandler::ShowInfoPanel(const std::string& title, const std::string& description) {
  const bool centre = _infoPanelPos == InfoPanelPosition::Centre;
  Ref<Text>& titleText = centre ? _infoPanelCentreTitleTxt : _infoPanelBottomRightTitleTxt;
  Ref<Text>& descText = centre ? _infoPanelCentreDescTxt : _infoPanelBottomRightDescTxt;
  if (titleText) titleText->text = title;
  if (descText) descText->text = description;
  Ref<GameObject>& panel = centre ? _infoPanelCentre : _infoPanelBottomRight;
  if (panel) panel->SetActive(true);
}

void RewardHandler::ShowSuccessPanel(RewardType type) {
  const bool centre = _infoPanelPos == InfoPanelPosition::Centre;
  Ref<Text>& text = centre ? _rewardTextCentre : _rewardTextBottomRight;
  if (text) text->text = SuccessText(type, _amount);
  Ref<GameObject>& panel = centre ? _rewardSuccessPanelCentre : _rewardSuccessPanelBottomRight;
  if (panel) panel->SetActive(true);
}

// Closes whichever panel is open and ends the offer. The clock returns to 1 unless it was already
// stopped when the offer began, so a pause made elsewhere survives.
void RewardHandler::HidePanels() {
  _rewardInProgress = false;
  for (Ref<GameObject>* panel : {&_rewardSuccessPanelCentre, &_infoPanelCentre,
                                 &_rewardSuccessPanelBottomRight, &_infoPanelBottomRight})
    if (*panel) (*panel)->SetActive(false);
  if (!_isTimeAlreradyPaused) Time::SetTimeScale(1.0f);
  Targets().PlayUiClick();
}

void RewardHandler::ShowRateUsPanelBottomRight() {
  if (_rateusPanelBottomRight) _rateusPanelBottomRight->SetActive(true);
}

void RewardHandler::ShowRateUsPanelCentre() {
  if (_rateusPanelCentre) _rateusPanelCentre->SetActive(true);
}

}  // namespace wh
