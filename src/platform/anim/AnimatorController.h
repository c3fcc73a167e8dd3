// Named animation states on layers, each playing a clip at a speed. Shared by every animator
// that uses it (the panels of a menu share one "Appear"/"Disappear" controller).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace wh {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1.0f;
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  // Played when the animator is enabled; the first state added unless set.
  std::string defaultState;
  // How much this layer overrides the ones below (0..1).
  float weight = 1.0f;
};

class AnimatorController {
 public:
  AnimatorController();

  // Returns the new layer's index; layer 0, "Base Layer", always exists.
  int AddLayer(std::string name, float weight = 1.0f);
  AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                               int layer = 0, float speed = 1.0f);
  AnimatorController& SetDefaultState(std::string name, int layer = 0);

  int LayerCount() const { return static_cast<int>(layers_.size()); }
  const AnimatorLayer* Layer(int index) const;
  const AnimatorState* FindState(std::string_view name, int layer = 0) const;

 private:
  std::vector<AnimatorLayer> layers_;
};

}  // namespace wh
