/*
 * Drives the in-level display: road cash, pause, the horn and music bars, and banner layouts. A
 * pickup is saved to the store at once, while a routine only animates the displayed total towards
 * the level's running sum. Pausing and resuming switch time scale, vehicle sounds and banner
 * layout together. The bars close themselves through timers that run on the owning level manager,
 * and using a bar's controls restarts its timer. Unset scene objects and absent sound or ads
 * services are skipped.
 */
#include "game/LevelHud.h"

#include <algorithm>
#include <cmath>

#include "audio/ISoundManager.h"
#include "game/CompleteLevelPanelScript.h"
#include "game/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/IAdsManager.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Deactivating and activating again replays an object's appear animation or offer.
void Replay(const Ref<GameObject>& object) {
  SetActive(object, false);
  SetActive(object, true);
}

// Returns null for an unset button or one with too few children, so callers can skip a missing
// icon.
GameObject* ChildIcon(const Ref<GameObject>& button, int index) {
  if (!button || button->transform->ChildCount() <= index) return nullptr;
  return button->transform->GetChild(index)->gameObject;
}

// Inverts the first two icons separately, so a pair that starts with one shown keeps exactly one
// shown.
void FlipIcons(const Ref<GameObject>& button) {
  for (int i = 0; i < 2; ++i) {
    if (GameObject* icon = ChildIcon(button, i)) icon->SetActive(!icon->ActiveSelf());
  }
}

bool FirstIconActive(const Ref<GameObject>& button) {
  GameObject* icon = ChildIcon(button, 0);
  return icon && icon->ActiveSelf();
}

void PlayState(const Ref<Animator>& animator, const char* state) {
  if (animator) animator->Play(state);
}

KeyValueStore& Store() {
  return Engine::Current().Store();
}

}  // namespace

// ------------------------------------------------------------------ road cash

int LevelHud::CountUpValue(int from, int to, float elapsed) {
  // Clamping makes a late frame land on the target instead of passing it. Halfway from 200 to 455,
  // t is 0.5 and the result 327.5 is cut to 327.
  const double t = std::clamp(static_cast<double>(elapsed) / kCountUpSeconds, 0.0, 1.0);
  return static_cast<int>(std::trunc(from + (static_cast<double>(to) - from) * t));
}

void LevelHud::ShowTotal(int amount) const {
  if (_freeRoamCashTotalTxt) _freeRoamCashTotalTxt->text = FormatCashLevel(amount);
}

void LevelHud::ShowCashBar() {
  SetActive(_freeRoamCashBar, true);
  ShowTotal(0);
}

void LevelHud::UpdateFreeRoamCashText(int amount) {
  // Kept for UpdateCashXAsReward, which multiplies only the latest pickup.
  _lastCashCollectedOnRoad = amount;
  Replay(_gpRewardDoubleBtn);
  ProgressStore::AddCash(Store(), amount);
  if (_freeRoamCashCollectTxt) _freeRoamCashCollectTxt->text = FormatCashLevel(amount);
  Replay(_freeRoamCashCollect);
  // The new count starts from the last total, so the text never runs backwards.
  const int target = ProgressStore::SaturatingAdd(_inGPCollectedCash, amount);
  // Restarting replaces a count still running, so two routines never write the same text. The sum
  // moves to the target right away, without waiting for the animation.
  owner_.RestartRoutine(_freeRoamCashAddingCo, CountUp(_inGPCollectedCash, target));
  _inGPCollectedCash = target;
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayCashCollectSound();
}

Routine LevelHud::CountUp(int from, int to) {
  float elapsed = 0.0f;
  float coinDue = 0.0f;
  while (elapsed < kCountUpSeconds) {
    elapsed += Time::DeltaTime();
    ShowTotal(CountUpValue(from, to, elapsed));
    // The due time starts at zero, so the first frame already plays a coin; after that at most one
    // coin sounds per frame.
    if (elapsed >= coinDue) {
      coinDue += kCoinSoundEvery;
      if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayCoinCollectSound();
    }
    co_await NextFrame();
  }
  ShowTotal(to);
}

// On the complete panel the reward is doubled whatever `x` is; during the drive `x` multiplies the
// last pickup.
void LevelHud::UpdateCashXAsReward(int x) {
  if (owner_.GetCompletePanelActiveState()) {
    if (auto* panel = owner_._completePanel->GetComponent<CompleteLevelPanelScript>()) {
      panel->DoubleReward();
    }
    return;
  }
  // A count left running would overwrite the new total with its older target.
  owner_.StopRoutine(_freeRoamCashAddingCo);
  SetActive(_gpRewardDoubleBtn, false);
  // The pickup itself was already paid, so only the difference is added: 250 with `x` 3 gives 750
  // - 250 = 500. The 64-bit product cannot overflow.
  const std::int64_t extra =
      static_cast<std::int64_t>(x) * _lastCashCollectedOnRoad - _lastCashCollectedOnRoad;
  _inGPCollectedCash = ProgressStore::SaturatingAdd(_inGPCollectedCash, extra);
  ProgressStore::AddCash(Store(), extra);
  ShowTotal(_inGPCollectedCash);
}

// ------------------------------------------------------------------ pause

void LevelHud::SetVehicleSounds(bool play) const {
  if (ISoundManager* sound = ISoundManager::Instance()) sound->UpdateVehicleSoundsState(play);
}

// Freezes game time and shows the level's road cash on the pause panel. The interstitial is
// checked before the panel layout asks for it, because that decides whether the commercial break
// timer starts over.
void LevelHud::Pause() {
  Time::SetTimeScale(0.0f);
  SetActive(owner_._pausePanel, true);
  if (_levelPauseCashTxt) _levelPauseCashTxt->text = FormatCashLevel(_inGPCollectedCash);
  SetVehicleSounds(false);
  // The panel layout shows the loaded interstitial, so the next break is a full interval away.
  if (IAdsManager* ads = IAdsManager::Instance(); ads && ads->CheckIfInterIsLoaded()) {
    owner_.ResetComercialBrakePopup(false, owner_.CommercialBrakeTime);
  }
  ShowGamePlayPannelAds();
}

// Undoes Pause: time runs, the panel closes, vehicle sounds return and the driving banners replace
// the panel ones.
void LevelHud::Resume() {
  Time::SetTimeScale(1.0f);
  SetActive(owner_._pausePanel, false);
  SetVehicleSounds(true);
  ShowGamePlayAds();
}

// The pause panel's visibility is the paused state; the time scale is not consulted, and without a
// panel this reports false.
bool LevelHud::IsPaused() const {
  return owner_._pausePanel && owner_._pausePanel->ActiveSelf();
}

// ------------------------------------------------------------------ horn and music bars

void LevelHud::ScheduleHornClose() {
  // Dropping the earlier timer first means the bar closes a full delay after its latest use.
  owner_.CancelInvoke(_hideHornCo);
  _hideHornCo = owner_.Invoke([this] { HideHornsBar(); }, kBarCloseSeconds);
}

void LevelHud::ScheduleMusicClose() {
  owner_.CancelInvoke(_hideMusicCo);
  _hideMusicCo = owner_.Invoke([this] { HideMusicBar(); }, kBarCloseSeconds);
}

// The animation is picked from the state before the flip. Closing by hand leaves the timer
// pending, which is harmless because HideHornsBar ignores a closed bar, and reopening replaces the
// timer.
void LevelHud::ToggleHornBar() {
  PlayState(_hornBtn, _isHornBarOn ? "GPHornBtnReverse" : "GPHornBtn");
  _isHornBarOn = !_isHornBarOn;
  if (_isHornBarOn) ScheduleHornClose();
}

void LevelHud::ToggleMusicBar() {
  PlayState(_musicBtn, _isMusicBarOn ? "GPMusicBtnReverse" : "GPMusicBtn");
  _isMusicBarOn = !_isMusicBarOn;
  if (_isMusicBarOn) ScheduleMusicClose();
}

void LevelHud::HideHornsBar() {
  // Keeps a late timer from playing the closing animation on a bar that is already closed.
  if (!_isHornBarOn) return;
  _isHornBarOn = false;
  PlayState(_hornBtn, "GPHornBtnReverse");
}

void LevelHud::HideMusicBar() {
  if (!_isMusicBarOn) return;
  _isMusicBarOn = false;
  PlayState(_musicBtn, "GPMusicBtnReverse");
}

void LevelHud::PlayHorn(int num) {
  ISoundManager* sound = ISoundManager::Instance();
  GameObject* bus = owner_.GetActivePlayer();
  // The bus's horn speaks through its own source; a bus without one has no horn.
  Transform* hornNode = bus ? bus->transform->Find("HornAs") : nullptr;
  AudioSource* horn = hornNode ? hornNode->gameObject->GetComponent<AudioSource>() : nullptr;
  if (sound && horn) sound->PlayHorn(num, horn);
  // Runs even when no horn sounded, so each press keeps the bar open longer.
  ScheduleHornClose();
}

// Turns a button name into a music command. An unknown name sends no command but still restarts
// the closing timer; without a sound manager neither icons nor timer change.
void LevelHud::MusicControllerClick(std::string_view name) {
  ISoundManager* sound = ISoundManager::Instance();
  if (!sound) return;
  if (name == "PausePlay") {
    FlipIcons(_musicPlayPauseBtn);
    // Read after the flip: a first icon that has just appeared sends "Pause", one that has just
    // gone sends "Play".
    sound->HandleGpMusic(FirstIconActive(_musicPlayPauseBtn) ? "Pause" : "Play");
  } else if (name == "Repeat") {
    FlipIcons(_musicRepeatBtn);
    sound->HandleGpMusic(FirstIconActive(_musicRepeatBtn) ? "RepeatOn" : "RepeatOff");
  } else if (name == "Forward" || name == "Reverse") {
    // Changing track sets the icons outright instead of flipping them, giving the same state that
    // a click sending "Play" leaves.
    if (GameObject* icon = ChildIcon(_musicPlayPauseBtn, 0)) icon->SetActive(false);
    if (GameObject* icon = ChildIcon(_musicPlayPauseBtn, 1)) icon->SetActive(true);
    sound->HandleGpMusic(name);
  }
  ScheduleMusicClose();
}

void LevelHud::MusicVolumeGP(float value) {
  if (ISoundManager* sound = ISoundManager::Instance()) sound->AdjustMusicVolume(value);
  ScheduleMusicClose();
}

void LevelHud::ShowMusicVolume() {
  ISoundManager* sound = ISoundManager::Instance();
  // Setting the value without notifying keeps the slider from reporting this as a change made by
  // the player.
  if (sound && _gpMusicSlider) _gpMusicSlider->SetValueWithoutNotify(sound->GetMusicVol());
}

// ------------------------------------------------------------------ banner layouts

void LevelHud::SetBanners(bool topLeft, bool topFull, bool bottomLeft) const {
  // All three objects are set on each call, so nothing from the previous layout stays visible.
  SetActive(_topLeftStandardSafetyBanner, topLeft);
  SetActive(_topFullAdaptiveSafetyBanner, topFull);
  SetActive(_bottomLeftRectangleSafetyBanner, bottomLeft);
}

void LevelHud::ActiveGPSafetyBanners() {
  SetBanners(true, false, false);
}

void LevelHud::ActiveGPPanelsSafetyBanners() {
  SetBanners(false, true, true);
}

void LevelHud::ShowGamePlayAds() {
  IAdsManager* ads = IAdsManager::Instance();
  // Without an ads manager the banner objects keep their current state too.
  if (!ads) return;
  ActiveGPSafetyBanners();
  ads->HideAllBanners();
  ads->ShowBannerTopLeft();
}

void LevelHud::ShowGamePlayPannelAds() {
  IAdsManager* ads = IAdsManager::Instance();
  if (!ads) return;
  ActiveGPPanelsSafetyBanners();
  // Clears the driving layout's banner before the panel's two are requested; the interstitial is
  // requested last.
  ads->HideAllBanners();
  ads->ShowFullAdaptiveBannerTop();
  ads->ShowRectangleBannerBottomLeft();
  ads->ShowInterstitial();
}

}  // namespace wh
