/*
 * Presents a completed level in two stages. LevelCompleted writes the rows, the total, the stars
 * and the doubled amount into the panel; afterwards the reveal animation sends named events, which
 * OnAnimationEvent turns into sounds for the rows and stars that are showing. DoubleReward can
 * then add the profit once more to the stored cash, and _doubleRewardPaid keeps both the payment
 * and the offer from coming back. Scene references may be missing or the lists short, so they are
 * checked before use.
 */
#include "game/CompleteLevelPanelScript.h"

#include "audio/IPanelSounds.h"
#include "platform/core/NumberFormat.h"
#include "platform/ui/Text.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

bool IsActive(const std::vector<Ref<GameObject>>& objects, int num) {
  // An index outside the list, an unset reference and a switched-off object all count as not
  // active, so an event for such a place stays silent.
  if (num < 0 || num >= static_cast<int>(objects.size())) return false;
  const Ref<GameObject>& object = objects[static_cast<size_t>(num)];
  return object && object->ActiveSelf();
}

void Play(const AudioClipPtr& clip) {
  if (IPanelSounds* sounds = IPanelSounds::Instance(); sounds && clip)
    sounds->PlayCustomSound(clip);
}

GameObject* ParentOf(const Ref<Text>& text) {
  if (!text) return nullptr;
  Transform* parent = text->transform->Parent();
  return parent ? parent->gameObject : nullptr;
}

}  // namespace

std::string CompleteLevelPanelScript::SignedCash(int amount) {
  // Only the plus is added here; a negative amount brings its own minus from FormatCashLevel.
  return (amount >= 0 ? "+" : "") + FormatCashLevel(amount);
}

GameObject* CompleteLevelPanelScript::DoublingOffer() const {
  return ParentOf(_doubleRewardCountText);
}

void CompleteLevelPanelScript::LevelCompleted(const std::array<int, kEntries>& counts,
                                              const std::array<std::string, kEntries>& labels,
                                              int totalStarsEarned) {
  for (size_t i = 0; i < _containers.size(); ++i) {
    if (!_containers[i]) continue;
    // Switching a row off first makes one that is already on go through its enabling again. Rows
    // with an index of 4 or more stay off, because the fifth entry is the total and has its own
    // texts.
    _containers[i]->SetActive(false);
    _containers[i]->SetActive(i < kEntries - 1);
  }
  for (size_t i = 0; i < kEntries - 1; ++i) {
    if (i < _containersLabelTexts.size() && _containersLabelTexts[i])
      _containersLabelTexts[i]->text = labels[i];
    if (i < _containersCountTexts.size() && _containersCountTexts[i]) {
      _containersCountTexts[i]->text = SignedCash(counts[i]);
      _containersCountTexts[i]->color = counts[i] < 0 ? _lossColor : _gainColor;
    }
  }
  if (_totalRewardCountText) _totalRewardCountText->text = FormatCashLevel(counts[kEntries - 1]);
  if (_totalRewardLabelText) _totalRewardLabelText->text = labels[kEntries - 1];
  // The panel is built without a table (free drive has none): the total and the offer show
  // once there is one.
  for (auto& object : _shownWithTable) {
    if (object) object->SetActive(true);
  }
  for (auto& object : _hiddenWithTable) {
    if (object) object->SetActive(false);
  }
  // The addition saturates, so doubling a very large profit stops at the integer limit instead of
  // wrapping to a negative amount.
  _doubleReward = ProgressStore::SaturatingAdd(counts[kEntries - 1], counts[kEntries - 1]);
  if (_doubleRewardCountText) _doubleRewardCountText->text = FormatCashLevel(_doubleReward);
  if (GameObject* offer = DoublingOffer()) offer->SetActive(!_doubleRewardPaid);
  for (auto& star : _stars) {
    if (star) star->SetActive(false);
  }
  // Stars light from the left, so 2 earned stars light places 0 and 1; a count above the number of
  // places lights them all.
  for (int i = 0; i < totalStarsEarned && i < static_cast<int>(_stars.size()); ++i) {
    if (_stars[static_cast<size_t>(i)]) _stars[static_cast<size_t>(i)]->SetActive(true);
  }
}

void CompleteLevelPanelScript::DoubleReward() {
  if (_doubleRewardPaid) return;
  _doubleRewardPaid = true;
  if (GameObject* offer = DoublingOffer()) offer->SetActive(false);
  // The level manager has already paid the profit once on completion, so only half of the doubled
  // amount is added. With a profit of 3159, _doubleReward is 6318, 3159 is paid here and the total
  // then reads 6318.
  ProgressStore::AddCash(Engine::Current().Store(), _doubleReward / 2);
  if (_totalRewardCountText) _totalRewardCountText->text = FormatCashLevel(_doubleReward);
}

void CompleteLevelPanelScript::PlayTopBarSound() {
  Play(_topBar);
}

void CompleteLevelPanelScript::PlayStarCollect(int num) {
  // The animation can send an event for every star place; those that were not earned are switched
  // off and make no sound.
  if (IsActive(_stars, num)) Play(_starCollect);
}

void CompleteLevelPanelScript::PlayBarSound(int num) {
  if (IsActive(_containers, num)) Play(_bar);
}

void CompleteLevelPanelScript::PlayCashSound() {
  Play(_cash);
  // The completion jingle left the music ducked; the panel's last sound lifts it again.
  if (IPanelSounds* sounds = IPanelSounds::Instance()) sounds->AdjustMusicASVolume(1.0f);
}

bool CompleteLevelPanelScript::OnAnimationEvent(const AnimationEvent& event) {
  // Events are matched by exact name, and false reports a name this panel does not handle. For
  // stars and rows the integer parameter is the index, counted from zero.
  const std::string& name = event.functionName;
  if (name == "PlayTopBarSound") {
    PlayTopBarSound();
  } else if (name == "PlayStarCollect") {
    PlayStarCollect(event.intParameter);
  } else if (name == "PlayBarSound") {
    PlayBarSound(event.intParameter);
  } else if (name == "PlayCashSound") {
    PlayCashSound();
  } else {
    return false;
  }
  return true;
}

}  // namespace wh
