// A component that plays clips from its object's position: one main clip (play, pause, stop,
// loop) plus any number of overlapping one-shots. Settings are plain fields read every frame;
// playback time runs in unscaled engine time, so pausing the game (time scale 0) does not
// pause sounds (mute them through the mixer instead), and a headless run keeps the same timing.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace wh {

class AudioSystem;
struct ListenerFrame;

enum class AudioRolloffMode {
  // minDistance / distance beyond minDistance, held at its maxDistance value further out.
  Logarithmic,
  // Falls linearly from 1 at minDistance to 0 at maxDistance.
  Linear,
  // The custom curve over distance / maxDistance; 0 beyond maxDistance.
  Custom,
};

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  // 0..1; values outside are clamped when used.
  float volume = 1.0f;
  // Playback speed, clamped to 0..kMaximumPitch; 0 holds the sound where it is.
  float pitch = 1.0f;
  bool loop = false;
  // Play the clip when the source becomes enabled (also on re-activation).
  bool playOnAwake = true;
  bool mute = false;
  // 0: heard the same everywhere, unpanned; 1: fully positioned in the world.
  float spatialBlend = 0.0f;
  // Scales the pitch shift from relative motion of source and listener (0 = none).
  float dopplerLevel = 1.0f;
  // Degrees, 0..360: 0 pans as a point, 180 and more is heard from all around.
  float spread = 0.0f;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  // Mixer group whose gain (and its parents') scales this source; none means unscaled.
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  static constexpr float kMaximumPitch = 10.0f;

  AudioSource();

  // Starts the clip from the beginning, or resumes it when paused. Does nothing on a source
  // that is not active and enabled, or without a clip.
  void Play();
  // Pauses the main clip and every one-shot; IsPlaying() reads false until resumed.
  void Pause();
  void UnPause();
  // Stops the main clip and every one-shot.
  void Stop();
  // Plays `oneShot` once over whatever else plays, at volume * volumeScale. Changing `clip`
  // or calling Play() does not cut it; Stop() and disabling do.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

  // True while the main clip or a one-shot plays and is not paused.
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  // Seconds into the main clip (0 when it is not playing).
  double Time() const;
  int OneShotCount() const { return static_cast<int>(oneShots_.size()); }
  // The gain the listener heard this frame (volume, mixer, distance, mute); 0 with no listener.
  float EffectiveGain() const { return effectiveGain_; }

  // The custom roll-off: points (distance / maxDistance, gain) joined by straight lines; the
  // first point's gain holds before it, 0 after the last. Points are sorted on setting.
  void SetCustomRolloffCurve(std::vector<Vector2> points);
  const std::vector<Vector2>& CustomRolloffCurve() const { return customCurve_; }
  // Attenuation at `distance` for the current mode (1 at or inside minDistance).
  float RolloffGain(float distance) const;

  std::unique_ptr<Component> Clone() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;

  struct Voice {
    AudioClipPtr clip;
    AudioBackend::VoiceId id = AudioBackend::kNoVoice;
    double time = 0.0;
    float volumeScale = 1.0f;
    bool paused = false;
    int64_t startFrame = 0;
  };

  // Worked out once per frame by the system from the source's and listener's poses.
  struct Placement {
    float gain = 0.0f;
    float pitchFactor = 1.0f;
    Vector3 direction;
    float diffuseness = 1.0f;
  };

  bool StartVoice(Voice& voice, const AudioClipPtr& what, float volumeScale);
  void EndVoice(Voice& voice);
  void StopAll();
  VoiceParams ParamsFor(const Voice& voice, bool looping) const;
  // Advances every voice by `dt` seconds of unscaled time and pushes new parameters.
  void Advance(double dt, int64_t frame, const ListenerFrame& listener, float dtForVelocity);
  void Place(const ListenerFrame& listener, float dtForVelocity);

  AudioSystem* system_ = nullptr;
  int index_ = -1;
  Voice main_;
  bool hasMain_ = false;
  bool paused_ = false;
  std::vector<Voice> oneShots_;
  std::vector<Vector2> customCurve_;
  Placement placement_;
  float effectiveGain_ = 0.0f;
  Vector3 lastPosition_;
  bool hasLastPosition_ = false;
  Vector3 velocity_;
};

}  // namespace wh
