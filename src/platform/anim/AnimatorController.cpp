// Controller building and state lookup.
#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"

namespace wh {

// Builds the layers and states an animator plays, and looks them up by name. The constructor lays
// down layer 0 so that AddState's and FindState's default layer exists from the start. States are
// stored by value in each layer's vector, and FindState returns a pointer into it, so building
// should be finished before callers keep such pointers: a later AddState or AddLayer may move what
// they point to.
AnimatorController::AnimatorController() {
  layers_.push_back({"Base Layer", {}, {}, 1.0f});
}

int AnimatorController::AddLayer(std::string name, float weight) {
  layers_.push_back({std::move(name), {}, {}, weight});
  return LayerCount() - 1;
}

AnimatorController& AnimatorController::AddState(std::string name,
                                                 std::shared_ptr<const AnimationClip> clip,
                                                 int layer, float speed) {
  if (layer < 0 || layer >= LayerCount()) {
    Log::Error("Animator controller: no layer {} for state '{}'", layer, name);
    return *this;
  }
  AnimatorLayer& l = layers_[static_cast<size_t>(layer)];
  // Runs before the push because `name` is moved from there. A later SetDefaultState replaces this
  // choice.
  if (l.defaultState.empty()) l.defaultState = name;
  l.states.push_back({std::move(name), std::move(clip), speed});
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name, int layer) {
  if (!FindState(name, layer)) {
    Log::Error("Animator controller: no state '{}' on layer {} to make the default", name, layer);
    return *this;
  }
  layers_[static_cast<size_t>(layer)].defaultState = std::move(name);
  return *this;
}

const AnimatorLayer* AnimatorController::Layer(int index) const {
  return index >= 0 && index < LayerCount() ? &layers_[static_cast<size_t>(index)] : nullptr;
}

// A linear search, so of two states added under one name the first is found. A bad layer gives
// null just like an unknown name, which is what lets SetDefaultState index the layer after this
// one check.
const AnimatorState* AnimatorController::FindState(std::string_view name, int layer) const {
  const AnimatorLayer* l = Layer(layer);
  if (!l) return nullptr;
  for (const AnimatorState& s : l->states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace wh
