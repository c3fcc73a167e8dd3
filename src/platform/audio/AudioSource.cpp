// Source playback bookkeeping: voices, their engine-time clocks, placement and roll-off.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"

namespace wh {

namespace {

// Falls from 1 to 0 over the maximum distance, steeply near the source like the logarithmic
// curve, so "custom" sources fade out completely at their maximum distance.
const std::vector<Vector2> kDefaultCustomCurve = {
    {0.0f, 1.0f}, {0.1f, 0.5f}, {0.25f, 0.25f}, {0.5f, 0.1f}, {1.0f, 0.0f}};

float CurveAt(const std::vector<Vector2>& curve, float x) {
  if (curve.empty()) return 0.0f;
  if (x <= curve.front().x) return curve.front().y;
  for (size_t i = 1; i < curve.size(); ++i) {
    // Earlier points were all below x, so a.x < x <= b.x holds and the interval has a width even
    // when points share an x.
    if (x <= curve[i].x) {
      const Vector2& a = curve[i - 1];
      const Vector2& b = curve[i];
      return Mathf::Lerp(a.y, b.y, Mathf::InverseLerp(a.x, b.x, x));
    }
  }
  return 0.0f;
}

// Applied both to what the backend renders and to the voice clock, so the two run at one rate. A
// negative pitch becomes 0, which holds the clock still.
float ClampedPitch(float p) {
  return std::isnan(p) ? 1.0f : Mathf::Clamp(p, 0.0f, AudioSource::kMaximumPitch);
}

}  // namespace

AudioSource::AudioSource() : customCurve_(kDefaultCustomCurve) {}

void AudioSource::SetCustomRolloffCurve(std::vector<Vector2> points) {
  // CurveAt relies on this order. An empty curve is accepted and reads as 0 everywhere.
  std::sort(points.begin(), points.end(),
            [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
  customCurve_ = std::move(points);
}

float AudioSource::RolloffGain(float distance) const {
  const float lo = std::max(minDistance, 0.0f);
  const float hi = std::max(maxDistance, lo + 1e-4f);
  switch (rolloffMode) {
    case AudioRolloffMode::Logarithmic:
      // With a minimum of 1 and a maximum of 500, distance 4 gives 0.25. Beyond the maximum the
      // gain stays at 1/500 instead of reaching zero.
      if (distance <= lo) return 1.0f;
      return lo / std::min(distance, hi);
    case AudioRolloffMode::Linear:
      return 1.0f - Mathf::Clamp01((distance - lo) / (hi - lo));
    case AudioRolloffMode::Custom:
      // The curve's x is the fraction of the maximum distance; the minimum distance plays no part
      // in reading it.
      if (distance > hi) return 0.0f;
      return Mathf::Clamp01(CurveAt(customCurve_, distance / hi));
  }
  return 1.0f;
}

// ---------------------------------------------------------------- lifecycle

void AudioSource::OnEnable() {
  // Registration comes first because the calls below go through system_.
  AudioSystem::Get().AddSource(this);
  // Forgetting the old position keeps a move made while disabled from counting as speed and
  // bending the pitch.
  hasLastPosition_ = false;
  velocity_ = Vector3::Zero();
  // Has to precede Play(), since a starting voice takes its gain and direction from the stored
  // placement.
  Place(system_->Listener(), 0.0f);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // Voices are stopped while system_ is still there to reach the backend.
  StopAll();
  if (system_) system_->RemoveSource(this);
}

void AudioSource::OnDestroy() {
  StopAll();
  if (system_) system_->RemoveSource(this);
}

// Copies settings only. Voices, the paused state and the registration stay behind, so the copy
// starts out silent.
std::unique_ptr<Component> AudioSource::Clone() const {
  auto copy = std::make_unique<AudioSource>();
  copy->clip = clip;
  copy->volume = volume;
  copy->pitch = pitch;
  copy->loop = loop;
  copy->playOnAwake = playOnAwake;
  copy->mute = mute;
  copy->spatialBlend = spatialBlend;
  copy->dopplerLevel = dopplerLevel;
  copy->spread = spread;
  copy->rolloffMode = rolloffMode;
  copy->minDistance = minDistance;
  copy->maxDistance = maxDistance;
  copy->outputAudioMixerGroup = outputAudioMixerGroup;
  copy->customCurve_ = customCurve_;
  return copy;
}

// ---------------------------------------------------------------- operations

void AudioSource::Play() {
  if (!system_ || !IsActiveAndEnabled()) return;
  // Play() after Pause() resumes at the old time, one-shots included, if the clip is the same.
  // With another clip it starts from the beginning.
  if (hasMain_ && paused_ && main_.clip == clip) {
    UnPause();
    return;
  }
  if (hasMain_) EndVoice(main_);
  hasMain_ = false;
  paused_ = false;
  // One-shots held by Pause() carry on too, even when there is no clip to start.
  for (Voice& v : oneShots_) {
    if (v.paused) {
      v.paused = false;
      system_->Backend().PauseVoice(v.id, false);
    }
  }
  if (!clip) return;
  hasMain_ = StartVoice(main_, clip, 1.0f);
}

void AudioSource::Pause() {
  if (!system_) return;
  paused_ = true;
  // Each voice has its own flag because a one-shot started after Pause() plays at once. A second
  // Pause() then halts just the voices still running.
  if (hasMain_ && !main_.paused) {
    main_.paused = true;
    system_->Backend().PauseVoice(main_.id, true);
  }
  for (Voice& v : oneShots_) {
    if (!v.paused) {
      v.paused = true;
      system_->Backend().PauseVoice(v.id, true);
    }
  }
}

void AudioSource::UnPause() {
  if (!system_ || !paused_) return;
  paused_ = false;
  if (hasMain_) {
    main_.paused = false;
    system_->Backend().PauseVoice(main_.id, false);
  }
  for (Voice& v : oneShots_) {
    v.paused = false;
    system_->Backend().PauseVoice(v.id, false);
  }
}

void AudioSource::Stop() {
  StopAll();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!system_ || !IsActiveAndEnabled() || !oneShot) return;
  // Each call gets its own voice, so one-shots overlap one another and the main clip.
  Voice voice;
  if (StartVoice(voice, oneShot, std::max(volumeScale, 0.0f)))
    oneShots_.push_back(std::move(voice));
}

bool AudioSource::IsPlaying() const {
  if (hasMain_ && !main_.paused) return true;
  for (const Voice& v : oneShots_) {
    if (!v.paused) return true;
  }
  return false;
}

double AudioSource::Time() const {
  return hasMain_ ? main_.time : 0.0;
}

// ---------------------------------------------------------------- voices

bool AudioSource::StartVoice(Voice& voice, const AudioClipPtr& what, float volumeScale) {
  voice.clip = what;
  voice.time = 0.0;
  voice.volumeScale = volumeScale;
  voice.paused = false;
  // Advance skips a voice in its starting frame, so it is not charged for time that passed before
  // it began.
  voice.startFrame = system_->FrameCount();
  // Told apart by address: only the main voice can loop, and one-shots end even when `loop` is
  // set.
  const bool looping = (&voice == &main_) && loop;
  // The id may be kNoVoice when the device is full. The voice is kept all the same, and its time
  // runs on unheard.
  voice.id = system_->Backend().StartVoice(what, ParamsFor(voice, looping), 0.0);
  return true;
}

void AudioSource::EndVoice(Voice& voice) {
  if (system_ && voice.id != AudioBackend::kNoVoice) system_->Backend().StopVoice(voice.id);
  voice.id = AudioBackend::kNoVoice;
  voice.clip.reset();
  voice.time = 0.0;
}

void AudioSource::StopAll() {
  if (hasMain_) EndVoice(main_);
  hasMain_ = false;
  paused_ = false;
  for (Voice& v : oneShots_) EndVoice(v);
  oneShots_.clear();
}

// Reads the gain and placement left by the last Place(), so a changed volume or position is heard
// from the next Place() on.
VoiceParams AudioSource::ParamsFor(const Voice& voice, bool looping) const {
  VoiceParams p;
  p.gain = effectiveGain_ * voice.volumeScale;
  p.pitch = ClampedPitch(pitch) * placement_.pitchFactor;
  p.loop = looping;
  p.direction = placement_.direction;
  p.diffuseness = placement_.diffuseness;
  return p;
}

void AudioSource::Place(const ListenerFrame& listener, float dtForVelocity) {
  const Vector3 position = transform->Position();
  // Without an earlier position or elapsed time there is no speed to derive, so the source counts
  // as still.
  if (hasLastPosition_ && dtForVelocity > 0.0f) {
    velocity_ = (position - lastPosition_) / dtForVelocity;
  } else {
    velocity_ = Vector3::Zero();
  }
  lastPosition_ = position;
  hasLastPosition_ = true;

  const float blend = Mathf::Clamp01(spatialBlend);
  float gain = Mathf::Clamp01(volume);
  if (mute || !listener.present) gain = 0.0f;
  if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->Gain();

  Placement place;
  const Vector3 toSource = position - listener.position;
  const float distance = toSource.Magnitude();
  // The 2D share ignores distance: with a blend of 0.5 and a roll-off of 0.25 the factor is 0.625.
  gain *= Mathf::Lerp(1.0f, RolloffGain(distance), blend);

  // Panning fades out with the 2D part of the blend and with the spread.
  const float pointness = blend * (1.0f - Mathf::Clamp(spread, 0.0f, 180.0f) / 180.0f);
  // Fully 3D with a spread of 90 degrees gives 0.5; a 2D sound gives 1, no panning.
  place.diffuseness = 1.0f - pointness;
  // At the listener's own position there is no direction to normalise, so it stays zero.
  if (distance > 1e-4f) place.direction = listener.inverseRotation * (toSource / distance);

  // Doppler from the motion of source and listener along the line between them.
  if (distance > 1e-4f && dopplerLevel > 0.0f && blend > 0.0f) {
    // Points from listener to source, so a listener closing in has a positive dot product and a
    // source closing in a negative one, hence the minus sign below.
    const Vector3 u = toSource / distance;
    const float c = AudioSystem::kSpeedOfSound;
    // Limiting both speeds to half of c keeps the divisor at or above c/2 and the shift between
    // 1/3 and 3.
    const float listenerTowards =
        Mathf::Clamp(Vector3::Dot(listener.velocity, u), -0.5f * c, 0.5f * c);
    const float sourceTowards = Mathf::Clamp(-Vector3::Dot(velocity_, u), -0.5f * c, 0.5f * c);
    const float shift = (c + listenerTowards) / (c - sourceTowards);
    // A source approaching a still listener at 0.1 c has a shift of 1/0.9, about 1.11. With a
    // Doppler level of 1 and a blend of 0.5, the factor is about 1.056.
    place.pitchFactor = Mathf::Clamp(1.0f + dopplerLevel * blend * (shift - 1.0f), 0.1f, 3.0f);
  }
  place.gain = gain;
  placement_ = place;
  effectiveGain_ = gain;
}

void AudioSource::Advance(double dt, int64_t frame, const ListenerFrame& listener,
                          float dtForVelocity) {
  // Done before the voices move, because their clocks and parameters use the new pitch factor and
  // gain.
  Place(listener, dtForVelocity);
  AudioBackend& backend = system_->Backend();

  // Giving a playing source another clip stops it, as a new clip only starts with Play().
  if (hasMain_ && main_.clip != clip) {
    EndVoice(main_);
    hasMain_ = false;
    paused_ = false;
  }

  // Moves one voice on and returns false once it has ended, leaving the caller to free it. Paused
  // voices keep their time but still receive new parameters.
  auto step = [&](Voice& v, bool looping) {
    if (!v.paused && v.startFrame != frame) {
      v.time += dt * ClampedPitch(pitch) * placement_.pitchFactor;
      const double length = v.clip->Length();
      // The small margin absorbs rounding in the summed frame times, which could otherwise delay
      // the end by a frame.
      if (v.time >= length - 1e-7) {
        if (!looping) return false;
        // Keeps the overshoot so loops do not drift: 2.03 s in a 2 s clip becomes 0.03 s. An empty
        // clip is held at 0, as fmod by zero gives NaN.
        v.time = length > 0.0 ? std::fmod(v.time, length) : 0.0;
      }
    }
    backend.UpdateVoice(v.id, ParamsFor(v, looping));
    return true;
  };

  // `loop` is read afresh each frame, so clearing it lets the current pass play to its end.
  if (hasMain_ && !step(main_, loop)) {
    EndVoice(main_);
    hasMain_ = false;
    paused_ = false;
  }
  for (size_t i = 0; i < oneShots_.size();) {
    if (step(oneShots_[i], false)) {
      ++i;
    } else {
      EndVoice(oneShots_[i]);
      // The next voice slides into this index, so `i` is not advanced here.
      oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

}  // namespace wh
