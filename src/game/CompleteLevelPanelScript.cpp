#include "game/CompleteLevelPanelScript.h"

#include "platform/core/NumberFormat.h"
#include "platform/ui/Text.h"
#include "state/ProgressStore.h"

namespace wh {

std::string CompleteLevelPanelScript::SignedCash(int amount) {
  return (amount >= 0 ? "+" : "") + FormatCashLevel(amount);
}

void CompleteLevelPanelScript::LevelCompleted(const std::array<int, kEntries>& counts,
                                              const std::array<std::string, kEntries>& labels,
                                              int totalStarsEarned) {
  for (size_t i = 0; i < _containers.size(); ++i) {
    if (!_containers[i]) continue;
    _containers[i]->SetActive(false);
    _containers[i]->SetActive(i < kEntries - 1);
  }
  for (size_t i = 0; i < kEntries - 1; ++i) {
    if (i < _containersLabelTexts.size() && _containersLabelTexts[i])
      _containersLabelTexts[i]->text = labels[i];
    if (i < _containersCountTexts.size() && _containersCountTexts[i])
      _containersCountTexts[i]->text = SignedCash(counts[i]);
  }
  if (_totalRewardCountText) _totalRewardCountText->text = FormatCashLevel(counts[kEntries - 1]);
  if (_totalRewardLabelText) _totalRewardLabelText->text = labels[kEntries - 1];
  _doubleReward = ProgressStore::SaturatingAdd(counts[kEntries - 1], counts[kEntries - 1]);
  if (_doubleRewardCountText) _doubleRewardCountText->text = FormatCashLevel(_doubleReward);
  for (auto& star : _stars) {
    if (star) star->SetActive(false);
  }
  for (int i = 0; i < totalStarsEarned && i < static_cast<int>(_stars.size()); ++i) {
    if (_stars[static_cast<size_t>(i)]) _stars[static_cast<size_t>(i)]->SetActive(true);
  }
}

void CompleteLevelPanelScript::DoubleReward() {
  if (_doubleRewardCountText) {
    if (Transform* offer = _doubleRewardCountText->transform->Parent())
      offer->gameObject->SetActive(false);
  }
  ProgressStore::AddCash(Engine::Current().Store(), _doubleReward / 2);
  if (_totalRewardCountText) _totalRewardCountText->text = FormatCashLevel(_doubleReward);
}

}  // namespace wh
