// The in-level reward multiplier: a button whose offer shrinks as a segmented time bar drains,
// one segment at a time; when the last segment has drained the offer goes away.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace wh {

class Image;
class Text;

class GPCashRewardDoubleBtn : public Behaviour {
 public:
  RoutineHandle timeBarCo;
  // The fill images of the bar's segments, in the order they drain.
  std::vector<Ref<Image>> _timeBarParts;
  float _eachTimeBarPartTime = 2.0f;
  // Shows the multiplier; its object carries an animator with the state "ScaleUiBtn".
  Ref<Text> _xText;
  int32_t timeBarPartsCount = 0;

  // The multiplier on offer now: one more than the segments still to drain.
  int GetXTimes() const;
  void BtnClick();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine TimeBar();
  void ShowMultiplier();
};

}  // namespace wh
