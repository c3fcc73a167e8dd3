// Clip building and sampling.
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/core/MathUtil.h"

namespace wh {

// An empty track gives a zero vector, which is then applied like a real value.
Vector3 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The early returns leave a time strictly inside the keys, so a key exists on both sides. With
  // keys 0 at 0 s and 10 at 2 s, time 0.5 gives t = 0.25 and the value 2.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  float t = span > 0.0f ? (time - a.time) / span : 1.0f;
  return Vector3::LerpUnclamped(a.value, b.value, t);
}

// A negative stored length means unset, while a set length of 0 counts as set. Reading only the
// last key and event relies on both lists being kept sorted.
float AnimationClip::Length() const {
  if (length_ >= 0.0f) return length_;
  float end = 0.0f;
  for (const AnimationTrack& track : tracks_) {
    if (!track.keys.empty()) end = std::max(end, track.keys.back().time);
  }
  if (!events_.empty()) end = std::max(end, events_.back().time);
  return end;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
  length_ = std::max(0.0f, seconds);
  return *this;
}

AnimationClip& AnimationClip::SetLooping(bool loop) {
  loop_ = loop;
  return *this;
}

AnimationClip& AnimationClip::Key(AnimatedProperty property, float time, const Vector3& value,
                                  const std::string& path) {
  auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const AnimationTrack& t) {
    return t.property == property && t.path == path;
  });
  if (it == tracks_.end()) {
    tracks_.push_back({path, property, {}});
    // The iterator is taken again because push_back may have moved the tracks.
    it = tracks_.end() - 1;
  }
  Keyframe key{std::max(0.0f, time), value};
  // Inserting after equal times keeps the order of the calls, so two keys at one time inside a
  // track form a step from the first value to the second.
  auto at = std::upper_bound(it->keys.begin(), it->keys.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  it->keys.insert(at, key);
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string functionName, int intParameter,
                                    std::string stringParameter, float floatParameter) {
  AnimationEvent e{std::max(0.0f, time), std::move(functionName), intParameter, floatParameter,
                   std::move(stringParameter)};
  // Events with equal times stay in call order, which is also the order they fire in.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
  return *this;
}

}  // namespace wh
