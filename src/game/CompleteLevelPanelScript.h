// Fills the level-complete panel with the completion table and pays the doubled reward.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class Text;

class CompleteLevelPanelScript : public Behaviour {
 public:
  static constexpr int kEntries = 5;

  std::vector<Ref<GameObject>> _containers;
  std::vector<Ref<Text>> _containersLabelTexts;
  std::vector<Ref<Text>> _containersCountTexts;
  Ref<Text> _totalRewardLabelText;
  Ref<Text> _totalRewardCountText;
  Ref<Text> _doubleRewardCountText;
  std::vector<Ref<GameObject>> _stars;

  void LevelCompleted(const std::array<int, kEntries>& counts,
                      const std::array<std::string, kEntries>& labels, int totalStarsEarned);
  void DoubleReward();

  int DoubleRewardAmount() const { return _doubleReward; }

  // "+3,099$" for amounts of zero or more, "-30$" below.
  static std::string SignedCash(int amount);

 private:
  int _doubleReward = 0;
};

}  // namespace wh
