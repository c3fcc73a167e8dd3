// An animation clip built in code: keyed tracks of simple properties (position, rotation,
// scale, alpha, fill) of the animated object or of a child by path, and named events at times.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

// Position: an interface element's anchored position (x, y), else the local position.
// Rotation: local Euler angles in degrees. Scale: local scale. Alpha: a canvas group's alpha,
// else the colour alpha of the element's graphic (x). Fill: an image's fill amount (x).
enum class AnimatedProperty { Position, Rotation, Scale, Alpha, Fill };

struct Keyframe {
  float time = 0.0f;
  Vector3 value;
};

struct AnimationTrack {
  // '/'-separated child names from the animated object; empty for the object itself.
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  // Sorted by time; values between keys are linear, outside them held.
  std::vector<Keyframe> keys;

  Vector3 Sample(float time) const;
};

struct AnimationEvent {
  float time = 0.0f;
  // The handler asked for on the object's behaviours.
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  // The set length, or else the time of the last key or event.
  float Length() const;
  AnimationClip& SetLength(float seconds);
  bool IsLooping() const { return loop_; }
  AnimationClip& SetLooping(bool loop);

  // Builders; keys may be given in any order.
  AnimationClip& Key(AnimatedProperty property, float time, const Vector3& value,
                     const std::string& path = {});
  AnimationClip& Key(AnimatedProperty property, float time, float value,
                     const std::string& path = {}) {
    return Key(property, time, Vector3{value, value, value}, path);
  }
  AnimationClip& Event(float time, std::string functionName, int intParameter = 0,
                       std::string stringParameter = {}, float floatParameter = 0.0f);

  const std::vector<AnimationTrack>& Tracks() const { return tracks_; }
  // Sorted by time.
  const std::vector<AnimationEvent>& Events() const { return events_; }

 private:
  std::string name_;
  float length_ = -1.0f;
  bool loop_ = false;
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;
};

}  // namespace wh
