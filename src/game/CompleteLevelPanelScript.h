// Fills the level-complete panel with the completion table, plays the sounds its reveal
// animation asks for, and pays the doubled reward once.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class Text;

class CompleteLevelPanelScript : public Behaviour, public AnimationEventReceiver {
 public:
  static constexpr int kEntries = 5;

  std::vector<Ref<GameObject>> _containers;
  std::vector<Ref<Text>> _containersLabelTexts;
  std::vector<Ref<Text>> _containersCountTexts;
  Ref<Text> _totalRewardLabelText;
  Ref<Text> _totalRewardCountText;
  // Shown, and hidden, once a table fills the panel: free drive has none, and its panel shows
  // no empty total or star places.
  std::vector<Ref<GameObject>> _shownWithTable;
  std::vector<Ref<GameObject>> _hiddenWithTable;
  // Its parent object is the doubling offer.
  Ref<Text> _doubleRewardCountText;
  std::vector<Ref<GameObject>> _stars;
  AudioClipPtr _topBar;
  AudioClipPtr _starCollect;
  AudioClipPtr _bar;
  AudioClipPtr _cash;
  // Row amounts of zero or more, and below zero (a deduction reads at a glance).
  Color _gainColor = Color::White();
  Color _lossColor = Color::White();

  // `counts` and `labels` hold the four rows and the total last; the first
  // `totalStarsEarned` stars light.
  void LevelCompleted(const std::array<int, kEntries>& counts,
                      const std::array<std::string, kEntries>& labels, int totalStarsEarned);
  // Pays the profit a second time; the offer goes and later calls pay nothing.
  void DoubleReward();

  // Called by the reveal animation's events.
  void PlayTopBarSound();
  void PlayStarCollect(int num);
  void PlayBarSound(int num);
  void PlayCashSound();
  bool OnAnimationEvent(const AnimationEvent& event) override;

  int DoubleRewardAmount() const { return _doubleReward; }
  bool IsDoubleRewardPaid() const { return _doubleRewardPaid; }

  // "+3,099$" for amounts of zero or more, "-30$" below.
  static std::string SignedCash(int amount);

 private:
  GameObject* DoublingOffer() const;

  int _doubleReward = 0;
  bool _doubleRewardPaid = false;
};

}  // namespace wh
