/*
 * Draws a mode's level buttons from its stored progress and turns a click into either a level
 * choice or a request for a rewarded advertisement. The buttons themselves hold the state between
 * the two: CheckLevelsState switches the ad bar on for locked levels and writes its caption, and
 * SelectLevel reads both back. The two unlock methods apply a reward and redraw the list.
 */
#include "menu/LevelSelection.h"

#include "audio/ISoundManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "services/RewardHandler.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

// Null for a missing parent or an index past the last child. The helpers below accept null as
// well, so a button that lacks a part is drawn without it.
GameObject* Child(Transform* t, int index) {
  return t && index < t->ChildCount() ? t->GetChild(index)->gameObject : nullptr;
}

template <typename T>
T* On(GameObject* o) {
  return o ? o->GetComponent<T>() : nullptr;
}

void SetText(GameObject* o, const char* text) {
  if (auto* t = On<Text>(o)) t->text = text;
}

void SetSprite(GameObject* o, const LevelSelection::SpriteRef& sprite) {
  if (auto* image = On<Image>(o)) image->sprite = sprite;
}

LevelSelection::SpriteRef Picture(const std::vector<LevelSelection::SpriteRef>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

struct ButtonParts {
  GameObject* bar = nullptr;
  GameObject* barText = nullptr;
  GameObject* lock = nullptr;
  GameObject* adBar = nullptr;
  GameObject* adText = nullptr;
  GameObject* adIcon = nullptr;
};

// The order of children matters: under "Bar" the text comes first and the lock second, under
// "AdBar" the caption first and the icon second.
ButtonParts PartsOf(Transform* button) {
  ButtonParts p;
  if (Transform* bar = button->Find("Bar")) {
    p.bar = bar->gameObject;
    p.barText = Child(bar, 0);
    p.lock = Child(bar, 1);
  }
  if (Transform* ad = button->Find("AdBar")) {
    p.adBar = ad->gameObject;
    p.adText = Child(ad, 0);
    p.adIcon = Child(ad, 1);
  }
  return p;
}

void SetActive(GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

}  // namespace

int LevelSelection::Progress() const {
  return Engine::Current().Store().GetInt(ProgressStore::LevelProgressKey(_myMode));
}

int LevelSelection::LevelCount() const {
  return transform->ChildCount();
}

void LevelSelection::Start() {
  CheckLevelsState();
}

void LevelSelection::OnEnable() {
  // The first enabling comes before Start: the buttons are drawn by then either way.
  SetScrollWithSelectedLevel();
}

void LevelSelection::CheckLevelsState() {
  const int v = Progress();
  for (int i = 0; i < LevelCount(); ++i) {
    Transform* button = transform->GetChild(i);
    ButtonParts p = PartsOf(button);
    SetSprite(button->gameObject, nullptr);
    // Progress is the index of the current level: with v = 2, levels 0 and 1 are completed, 2 is
    // "PLAY" and 3 onwards are locked. Once v reaches the number of levels, all are drawn as
    // completed.
    if (i > v) {
      SetActive(p.adBar, true);
      SetActive(p.barText, false);
      SetActive(p.lock, true);
      SetSprite(p.bar, _lockBarSprite);
      SetText(p.adText, "");
      SetSprite(p.adBar, nullptr);
      SetSprite(p.adIcon, nullptr);
      const bool next = ProgressStore::IsUnlockableByAd(i, v);
      // SelectLevel looks for "UNLOCK" in this caption to tell the two rewards apart, so a change
      // of wording must be made there too.
      SetText(p.adText, next ? "WATCH AD TO UNLOCK" : "WATCH AD TO PLAY");
      SetSprite(p.adBar, next ? _unlockLevelAdBar : _playOnceLevelAdBar);
      SetSprite(p.adIcon, next ? _unlockAdIcon : _playOnceAdIcon);
      SetSprite(button->gameObject, Picture(_deactiveLevelSprite, i));
      continue;
    }
    SetActive(p.adBar, false);
    SetActive(p.bar, true);
    SetActive(p.barText, true);
    SetText(p.barText, "COMPLETED");
    SetActive(p.lock, false);
    SetSprite(p.bar, _completedBarSprite);
    if (i == v) {
      SetText(p.barText, "PLAY");
      SetSprite(p.bar, _playBarSprite);
      // One outline serves the whole list and moves under the current button. PartsOf finds the
      // bars by name, so the extra child does not disturb it.
      if (_levelSelectionOutline) {
        _levelSelectionOutline->transform->SetParent(button, false);
        if (auto* rect = _levelSelectionOutline->GetComponent<RectTransform>()) rect->Stretch();
        _levelSelectionOutline->SetActive(true);
      }
    }
    SetSprite(button->gameObject, Picture(_activeLevelSprite, i));
  }
}

void LevelSelection::SetScrollWithSelectedLevel() {
  const int v = Progress();
  const int count = LevelCount();
  // With five levels and v = 2 the position is 2 / 4 = 0.5. When every level is completed there is
  // no current button and the list stays where it is.
  if (v < count && _myScroll) {
    // The list scrolls sideways: put the current level's button in view, the first level at the
    // left end and the last at the right.
    const float t = count > 1 ? static_cast<float>(v) / static_cast<float>(count - 1) : 0.0f;
    _myScroll->SetNormalizedPosition({t, 0.0f});
  }
  // The object is passed as a parameter, not captured: a coroutine's frame keeps its parameters,
  // while the captures would go with the temporary lambda at the first wait. Restarting lets a
  // quick reopening play the sound once.
  RestartRoutine(soundDelay_, [](LevelSelection* self) -> Routine {
    co_await WaitForSeconds(0.5);
    self->LevelSelectionAppearSoundDelay();
  }(this));
}

void LevelSelection::LevelSelectionAppearSoundDelay() {
  if (ISoundManager* sounds = ISoundManager::Instance()) sounds->PlaySuccessPanelSound();
}

void LevelSelection::SelectLevel(Transform* levelTransform) {
  if (!levelTransform) return;
  ButtonParts p = PartsOf(levelTransform);
  // A hidden or absent ad bar means the level is open.
  if (!p.adBar || !p.adBar->ActiveSelf()) {
    MainMenuManager* menu = MainMenuManager::Instance();
    if (!menu) return;
    const int i = levelTransform->GetSiblingIndex();
    // Written on every click on an open level, so choosing an ordinary one clears the flag. Both
    // mode and level must match, since each mode has a level with the same index.
    MainMenuManager::IsPlayOnceLevel =
        i == _playOnceLevelNo && _playOnceModeNo == static_cast<int>(MainMenuManager::SelectedMode);
    menu->LevelClick(i);
  } else if (auto* text = On<Text>(p.adText)) {
    const int i = levelTransform->GetSiblingIndex();
    if (text->text.find("UNLOCK") == std::string::npos) {
      // Noted before the request, because UnlockLevelForPlayOnceThroughAd has no parameters and
      // finds its button through these fields.
      _playOnceModeNo = static_cast<int>(MainMenuManager::SelectedMode);
      _playOnceLevelNo = i;
      RequestReward(RequestedReward::PlayLevelOnce, i);
    } else {
      RequestReward(RequestedReward::UnlockLevel, i);
    }
  }
  if (ISoundManager* sounds = ISoundManager::Instance()) sounds->PlayUiClick();
}

void LevelSelection::RequestReward(RequestedReward reward, int level) {
  requested_ = reward;
  if (RewardHandler* handler = RewardHandler::Instance())
    handler->HandleReward(reward == RequestedReward::UnlockLevel
                              ? MyRewardType::RewardType::UnlockLevel
                              : MyRewardType::RewardType::PlayLevelOnce,
                          0, false, MyRewardType::InfoPanelPosition::Centre);
  Log::Info("Level {} of {}: rewarded advertisement requested ({})", level + 1,
            UiModeSelection::Name(_myMode),
            reward == RequestedReward::UnlockLevel ? "UnlockLevel" : "PlayLevelOnce");
}

void LevelSelection::UnlockLevelThroughAd() {
  _playOnceLevelNo = -1;
  _playOnceModeNo = -1;
  ProgressStore::UnlockNextLevel(Engine::Current().Store(), _myMode);
  CheckLevelsState();
}

void LevelSelection::UnlockLevelForPlayOnceThroughAd() {
  // The redraw locks any level opened for one play earlier, and then only the noted one is opened.
  // Nothing is written to the stored progress, so the next CheckLevelsState locks this one again.
  CheckLevelsState();
  if (_playOnceLevelNo < 0 || _playOnceLevelNo >= LevelCount()) return;
  Transform* button = transform->GetChild(_playOnceLevelNo);
  ButtonParts p = PartsOf(button);
  SetActive(p.adBar, false);
  SetActive(p.barText, true);
  SetText(p.barText, "PLAY ONCE");
  SetActive(p.lock, false);
  SetSprite(p.bar, _playBarSprite);
  SetSprite(button->gameObject, Picture(_activeLevelSprite, _playOnceLevelNo));
}

}  // namespace wh
