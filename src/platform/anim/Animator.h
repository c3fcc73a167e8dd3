// Plays an animator controller's states on an object: Play and CrossFade by state name, the
// current state's name and length (known as soon as it is requested), playback speed, the
// enabled flag, animation events offered to the object's behaviours, and the hand and foot
// goals of the figure's IK pass. Enabling the object starts again from the default states, so
// re-activating a panel replays its appear state.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AvatarIKGoal.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

struct AnimatorStateInfo {
  std::string name;
  // Seconds the state takes at its own speed (the clip's length over the state speed).
  float length = 0.0f;
  // Time in the state over the clip's length; passes 1 when a state that does not loop ends.
  float normalizedTime = 0.0f;
  float speed = 1.0f;
  bool loop = false;
  bool IsName(std::string_view other) const { return name == other; }
};

class Animator : public Behaviour {
 public:
  // Unscaled time plays on while the game's clock is stopped (a panel shown at time scale 0).
  enum class UpdateMode { Normal, UnscaledTime };

  std::shared_ptr<const AnimatorController> controller;
  // Multiplies every state's speed.
  float speed = 1.0f;
  UpdateMode updateMode = UpdateMode::Normal;

  // Starts the state from `normalizedTime` at once (a running state restarts). An unknown
  // state is logged and changes nothing.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
  // Blends from the current pose into the state over `normalizedTransitionDuration` times the
  // current state's length. The state reads as current from the request on.
  void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = 0,
                 float normalizedTime = 0.0f);
  bool HasState(std::string_view state, int layer = 0) const;
  bool IsInTransition(int layer = 0) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  std::string_view CurrentStateName(int layer = 0) const;
  float CurrentStateLength(int layer = 0) const {
    return GetCurrentAnimatorStateInfo(layer).length;
  }

  // Back to every layer's default state at its start.
  void Rebind();
  // Advances by `deltaTime` seconds (before speeds), fires the events passed and applies the
  // pose. Update calls it with the frame's game time, or real time in UnscaledTime mode.
  void Step(float deltaTime);

  void Update() override;

  // Goals for the figure's IK pass, set from OnAnimatorIK; they hold until set again.
  void SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    ikGoals_.SetPosition(goal, position);
  }
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    ikGoals_.SetRotation(goal, rotation);
  }
  void SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    ikGoals_.SetPositionWeight(goal, weight);
  }
  void SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    ikGoals_.SetRotationWeight(goal, weight);
  }
  const IKGoals& GetIKGoals() const { return ikGoals_; }

 protected:
  void OnEnable() override;

 private:
  struct LayerState {
    const AnimatorState* state = nullptr;
    float time = 0.0f;  // seconds into the clip, before wrapping
    const AnimatorState* from = nullptr;
    float fromTime = 0.0f;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    bool firstStep = true;  // events at the very start still fire
    int generation = 0;
  };
  const AnimatorState* Find(std::string_view state, int layer) const;
  void EnsureLayers();
  void FireEvents(int layer, float from, float to);
  void Apply();
  // Each track's object under this one, found by path the first time the clip plays and kept
  // while it lives: a figure's bones do not move between frames, and a name search per bone per
  // frame was most of what posing cost.
  std::vector<Ref<GameObject>>& TrackTargets(const AnimationClip* clip);

  std::vector<LayerState> layers_;
  std::vector<std::pair<const AnimationClip*, std::vector<Ref<GameObject>>>> trackTargets_;
  const AnimatorController* trackTargetsController_ = nullptr;
  IKGoals ikGoals_;
};

}  // namespace wh
