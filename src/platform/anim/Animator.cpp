// State playback, cross-fades, events and applying sampled tracks to objects.
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace wh {
namespace {

// Bounds the event walk when a step spans many loops: a 0.01 s loop in a 1 s step covers about 100
// cycles, of which 64 are walked.
constexpr int kMaxLoopsPerStep = 64;

// A missing state or clip counts as length 0, so callers must test the result before dividing by
// it.
float ClipLength(const AnimatorState* s) {
  return (s && s->clip) ? s->clip->Length() : 0.0f;
}

// Clip time for sampling: wrapped when looping, held at the end otherwise.
float SampleTime(const AnimatorState* s, float time) {
  float length = ClipLength(s);
  if (length <= 0.0f) return 0.0f;
  // With length 1, time 2.5 samples at 0.5, and a time of exactly 1 wraps to the first frame.
  if (s->clip->IsLooping()) return std::fmod(std::max(time, 0.0f), length);
  return Mathf::Clamp(time, 0.0f, length);
}

GameObject* Target(GameObject* root, const std::string& path) {
  if (path.empty()) return root;
  Transform* t = root->transform->Find(path);
  return t ? t->gameObject : nullptr;
}

// Single-number properties travel in x, and a missing component reads as zero. The choice of
// component must match Write, or a blend would mix values from two different sources.
Vector3 Read(GameObject* o, AnimatedProperty p) {
  switch (p) {
    case AnimatedProperty::Position:
      if (auto* rect = o->GetComponent<RectTransform>())
        return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f};
      return o->transform->LocalPosition();
    case AnimatedProperty::Rotation:
      return o->transform->LocalEulerAngles();
    case AnimatedProperty::Scale:
      return o->transform->LocalScale();
    case AnimatedProperty::Alpha:
      if (auto* group = o->GetComponent<CanvasGroup>()) return Vector3{group->alpha, 0, 0};
      if (auto* graphic = o->GetComponent<Graphic>()) return Vector3{graphic->color.a, 0, 0};
      return {};
    case AnimatedProperty::Fill:
      if (auto* image = o->GetComponent<Image>()) return Vector3{image->FillAmount(), 0, 0};
      return {};
  }
  return {};
}

void Write(GameObject* o, AnimatedProperty p, const Vector3& v) {
  switch (p) {
    case AnimatedProperty::Position:
      if (auto* rect = o->GetComponent<RectTransform>()) {
        rect->anchoredPosition = {v.x, v.y};
      } else {
        o->transform->SetLocalPosition(v);
      }
      return;
    case AnimatedProperty::Rotation:
      o->transform->SetLocalEulerAngles(v);
      return;
    case AnimatedProperty::Scale:
      o->transform->SetLocalScale(v);
      return;
    case AnimatedProperty::Alpha:
      if (auto* group = o->GetComponent<CanvasGroup>()) {
        group->alpha = v.x;
      } else if (auto* graphic = o->GetComponent<Graphic>()) {
        graphic->color.a = v.x;
      }
      return;
    case AnimatedProperty::Fill:
      if (auto* image = o->GetComponent<Image>()) image->SetFillAmount(v.x);
      return;
  }
}

// Blends the clip over whatever the object holds now, so the order of calls matters: at weight
// 0.25, a current 0 and a sampled 8 give 2. Targets are cached by track index; one that is empty
// or destroyed is searched for again, and a track whose child isn't found is skipped.
void ApplyClip(GameObject* root, std::vector<Ref<GameObject>>& targets, const AnimatorState* s,
               float time, float weight) {
  if (!s || !s->clip || weight <= 0.0f) return;
  float t = SampleTime(s, time);
  const auto& tracks = s->clip->Tracks();
  if (targets.size() != tracks.size()) targets.assign(tracks.size(), nullptr);
  for (size_t i = 0; i < tracks.size(); ++i) {
    const AnimationTrack& track = tracks[i];
    GameObject* target = targets[i].Get();
    if (!target) {
      target = Target(root, track.path);
      if (!target) continue;
      targets[i] = target;
    }
    Vector3 value = track.Sample(t);
    if (weight < 1.0f && track.property == AnimatedProperty::Rotation) {
      // Blended as rotations: the angles a transform gives back need not be the clip's (-6°
      // reads as 354°), and blending those would swing a limb the long way round.
      Transform* at = target->transform;
      at->SetLocalRotation(
          Quaternion::SlerpUnclamped(at->LocalRotation(), Quaternion::Euler(value), weight));
      continue;
    }
    if (weight < 1.0f) value = Vector3::LerpUnclamped(Read(target, track.property), value, weight);
    Write(target, track.property, value);
  }
}

}  // namespace

const AnimatorState* Animator::Find(std::string_view state, int layer) const {
  if (!controller) {
    Log::Warning("Animator on '{}' has no controller; cannot play '{}'", gameObject->name, state);
    return nullptr;
  }
  const AnimatorState* s = controller->FindState(state, layer);
  if (!s)
    Log::Warning("Animator on '{}': no state '{}' on layer {}", gameObject->name, state, layer);
  return s;
}

void Animator::EnsureLayers() {
  int count = controller ? controller->LayerCount() : 0;
  if (static_cast<int>(layers_.size()) != count) layers_.resize(static_cast<size_t>(count));
}

// Cuts to the state and drops a running fade. The start time is a fraction of the clip, so 0.5 of
// a 2 s clip starts at 1 s. Raising the generation tells an event pass in progress to stop, and
// applying at once shows the new pose without waiting for the next step.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const AnimatorState* s = Find(state, layer);
  if (!s) return;
  EnsureLayers();
  LayerState& l = layers_[static_cast<size_t>(layer)];
  l.state = s;
  l.time = Mathf::Max(0.0f, normalizedTime) * ClipLength(s);
  l.from = nullptr;
  l.fadeElapsed = l.fadeDuration = 0.0f;
  l.firstStep = true;
  ++l.generation;
  Apply();
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer,
                         float normalizedTime) {
  const AnimatorState* s = Find(state, layer);
  if (!s) return;
  EnsureLayers();
  LayerState& l = layers_[static_cast<size_t>(layer)];
  // The fade is a fraction of the current state's playing time: a 2 s clip at speed 2 lasts 1 s,
  // so 0.25 fades for 0.25 s. The floor on the speed avoids a division by zero.
  float base =
      l.state ? ClipLength(l.state) / Mathf::Max(std::fabs(l.state->speed), 1e-6f) : ClipLength(s);
  float duration = Mathf::Max(0.0f, normalizedTransitionDuration) * base;
  // The outgoing state and its time must be saved before the lines below overwrite them. With no
  // duration or no current state there is nothing to fade from, and the change is a cut. A fade
  // already running loses its older source.
  l.from = duration > 0.0f ? l.state : nullptr;
  l.fromTime = l.time;
  l.state = s;
  l.time = Mathf::Max(0.0f, normalizedTime) * ClipLength(s);
  l.fadeElapsed = 0.0f;
  l.fadeDuration = duration;
  l.firstStep = true;
  ++l.generation;
  Apply();
}

bool Animator::HasState(std::string_view state, int layer) const {
  return controller && controller->FindState(state, layer);
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  return layers_[static_cast<size_t>(layer)].from != nullptr;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
  const LayerState& l = layers_[static_cast<size_t>(layer)];
  if (!l.state) return info;
  float clipLength = ClipLength(l.state);
  float stateSpeed = std::fabs(l.state->speed);
  info.name = l.state->name;
  info.length = stateSpeed > 0.0f ? clipLength / stateSpeed : clipLength;
  // The time is not wrapped, so a loop halfway through its third pass reports 2.5; a clip without
  // length reports 1, as if finished.
  info.normalizedTime = clipLength > 0.0f ? l.time / clipLength : 1.0f;
  info.speed = l.state->speed;
  info.loop = l.state->clip && l.state->clip->IsLooping();
  return info;
}

std::string_view Animator::CurrentStateName(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size()) ||
      !layers_[static_cast<size_t>(layer)].state)
    return {};
  return layers_[static_cast<size_t>(layer)].state->name;
}

// Finds or creates the target cache for a clip. Use the returned reference before the next call,
// which may clear the list or add to it.
std::vector<Ref<GameObject>>& Animator::TrackTargets(const AnimationClip* clip) {
  // Another controller's clips may sit where the old ones were.
  if (trackTargetsController_ != controller.get()) {
    trackTargets_.clear();
    trackTargetsController_ = controller.get();
  }
  for (auto& [played, targets] : trackTargets_) {
    if (played == clip) return targets;
  }
  return trackTargets_.emplace_back(clip, std::vector<Ref<GameObject>>{}).second;
}

void Animator::Rebind() {
  layers_.clear();
  trackTargets_.clear();
  EnsureLayers();
  // Without a controller EnsureLayers leaves no layers, so the loop body, which uses the
  // controller, is not entered.
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
    const AnimatorLayer* layer = controller->Layer(i);
    layers_[static_cast<size_t>(i)].state = controller->FindState(layer->defaultState, i);
  }
  Apply();
}

void Animator::OnEnable() {
  Rebind();
}

void Animator::Update() {
  Step(updateMode == UpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animator::Step(float deltaTime) {
  if (!controller) return;
  EnsureLayers();
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
    LayerState& l = layers_[static_cast<size_t>(i)];
    if (!l.state) continue;
    float advance = deltaTime * speed * l.state->speed;
    float before = l.time;
    // Time stops at 0 when playing backwards but has no upper limit; sampling does the wrapping or
    // holding, and the event walk needs the unwrapped value.
    l.time = Mathf::Max(0.0f, l.time + advance);
    if (l.from) {
      l.fromTime += deltaTime * speed * l.from->speed;
      // The fade runs on the animator's speed alone, without its sign or the state's own speed, so
      // it also finishes during backward play.
      l.fadeElapsed += deltaTime * std::fabs(speed);
      if (l.fadeElapsed >= l.fadeDuration) l.from = nullptr;
    }
    bool first = l.firstStep;
    l.firstStep = false;
    // Events fire only after the lower bound, so on the first step it is moved back slightly to
    // include one exactly at the start time. Handlers may change the layers, which is why the
    // state is already up to date here and the loop fetches its layer and the count afresh each
    // time.
    FireEvents(i, first ? before - 1e-6f : before, l.time);
  }
  Apply();
}

void Animator::FireEvents(int layer, float from, float to) {
  LayerState& l = layers_[static_cast<size_t>(layer)];
  const AnimatorState* s = l.state;
  // An interval that is empty or runs backwards fires nothing.
  if (!s || !s->clip || s->clip->Events().empty() || to <= from) return;
  const int generation = l.generation;
  float length = s->clip->Length();
  bool loop = s->clip->IsLooping() && length > 0.0f;
  // Walk the passed interval one loop at a time; events in (from, to] fire in order.
  float cycleStart = loop ? std::floor(Mathf::Max(from, 0.0f) / length) * length : 0.0f;
  for (int n = 0; n < kMaxLoopsPerStep; ++n) {
    for (const AnimationEvent& e : s->clip->Events()) {
      float at = cycleStart + e.time;
      if (at <= from || at > to) continue;
      // A set length can be shorter than the last event; without looping, events beyond it do not
      // fire.
      if (!loop && e.time > length) continue;
      bool handled = false;
      for (auto& c : gameObject->Components()) {
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(c.get());
        // The call stands left of the || so that a receiver is still asked after an earlier one
        // has handled the event.
        if (receiver && c->IsActiveAndEnabled()) handled = receiver->OnAnimationEvent(e) || handled;
      }
      if (!handled) {
        Log::Warning("Animation event '{}' of clip '{}' on '{}' has no receiver", e.functionName,
                     s->clip->Name(), gameObject->name);
      }
      // A handler that changed the state or removed the object ends this pass.
      if (layers_.size() <= static_cast<size_t>(layer) ||
          layers_[static_cast<size_t>(layer)].generation != generation || !IsActiveAndEnabled()) {
        return;
      }
    }
    if (!loop) return;
    cycleStart += length;
    if (cycleStart > to) return;
  }
}

void Animator::Apply() {
  if (!controller) return;
  // Layers are applied in index order, so a later one blends over or replaces what earlier ones
  // wrote to the same property.
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
    const LayerState& l = layers_[static_cast<size_t>(i)];
    float weight = Mathf::Clamp01(controller->Layer(i)->weight);
    if (l.from && l.fadeDuration > 0.0f) {
      // The outgoing pose is written first and the new one blended over it: 0.1 s into a 0.4 s
      // fade at full layer weight, the new state counts for 0.25. Swapping the calls would let the
      // old pose cover the new.
      ApplyClip(gameObject, TrackTargets(l.from->clip.get()), l.from, l.fromTime, weight);
      ApplyClip(gameObject, TrackTargets(l.state->clip.get()), l.state, l.time,
                weight * Mathf::Clamp01(l.fadeElapsed / l.fadeDuration));
    } else {
      ApplyClip(gameObject, TrackTargets(l.state ? l.state->clip.get() : nullptr), l.state, l.time,
                weight);
    }
  }
}

}  // namespace wh
