// Per-frame placement of sources against the heard listener, and the choice of backend.
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/core/Engine.h"

namespace wh {

// Once per frame LateFrame measures the unscaled time passed, refreshes the listener's pose, lets
// each registered source advance against it, and only then has the backend render, so a block uses
// that frame's parameters. Sources and listeners are held as bare pointers, so they must be
// removed before they die. The time mark starts at the clock's current reading, which keeps the
// first step from covering time before the system existed.
AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine),
      backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      lastUnscaledTime_(engine.GetClock().UnscaledTime()) {}

AudioSystem::~AudioSystem() {
  // Sources and listeners normally leave before the system; any left must not reach back.
  for (AudioSource* s : sources_) {
    // Voices are stopped while system_ is still set; backend_ is a member, so it outlives this
    // body.
    s->StopAll();
    s->system_ = nullptr;
    s->index_ = -1;
  }
  for (AudioListener* l : listeners_) l->system_ = nullptr;
}

AudioSystem& AudioSystem::Get() {
  return Of(Engine::Current());
}

AudioSystem& AudioSystem::Of(Engine& engine) {
  if (auto* existing = engine.GetSystem<AudioSystem>()) return *existing;
  return engine.AddSystem(
      std::make_unique<AudioSystem>(engine, CreateBackend(engine.Options().headless)));
}

std::unique_ptr<AudioBackend> AudioSystem::CreateBackend(bool headless) {
  if (headless) return std::make_unique<NullAudioBackend>();
  std::string error;
  if (auto openal = OpenAlBackend::Open(&error)) return openal;
  Log::Warning("Audio: no usable sound device ({}); playing silently", error);
  return std::make_unique<NullAudioBackend>();
}

int64_t AudioSystem::FrameCount() const {
  return engine_.GetClock().FrameCount();
}

void AudioSystem::AddSource(AudioSource* source) {
  if (source->system_ == this && source->index_ >= 0) return;
  source->system_ = this;
  source->index_ = static_cast<int>(sources_.size());
  sources_.push_back(source);
}

// Removes in constant time by moving the last source into the gap: from A, B, C, removing A leaves
// C, B, and C's index becomes 0. The index is cleared last because the source may itself be the
// last entry, in which case the move has just written its old index back.
void AudioSystem::RemoveSource(AudioSource* source) {
  const int i = source->index_;
  if (source->system_ != this || i < 0) return;
  sources_[i] = sources_.back();
  sources_[i]->index_ = i;
  sources_.pop_back();
  source->index_ = -1;
}

void AudioSystem::AddListener(AudioListener* listener) {
  listener->system_ = this;
  // Adding a listener again moves it to the back, the place HeardListener reads, without a
  // duplicate entry.
  RemoveListener(listener);
  listeners_.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
  if (lastListener_ == listener) lastListener_ = nullptr;
}

void AudioSystem::UpdateListenerFrame(float dt) {
  AudioListener* heard = HeardListener();
  if (!heard) {
    listener_ = ListenerFrame{};
    lastListener_ = nullptr;
    return;
  }
  // listener_.position holds last frame's place until the velocity is taken from it: going from x
  // = 2 to x = 3 in 0.5 s gives 2 units a second.
  const Vector3 position = heard->transform->Position();
  // A switch of listener is a jump, not a motion: no Doppler from it.
  listener_.velocity = (heard == lastListener_ && dt > 0.0f) ? (position - listener_.position) / dt
                                                             : Vector3::Zero();
  listener_.present = true;
  listener_.position = position;
  listener_.inverseRotation = heard->transform->Rotation().Inverse();
  lastListener_ = heard;
}

void AudioSystem::LateFrame() {
  const Clock& clock = engine_.GetClock();
  // From the double clock, so long runs do not drift from the engine's time.
  const double now = clock.UnscaledTime();
  // A clock reading earlier than the last one counts as no time passed.
  const double dt = std::max(now - lastUnscaledTime_, 0.0);
  lastUnscaledTime_ = now;
  if (listeners_.size() > 1) {
    if (!warnedManyListeners_) {
      Log::Info("Audio: {} audio listeners are enabled; only '{}' is heard", listeners_.size(),
                listeners_.back()->gameObject->name);
      warnedManyListeners_ = true;
    }
  } else {
    warnedManyListeners_ = false;
  }
  UpdateListenerFrame(static_cast<float>(dt));
  const int64_t frame = clock.FrameCount();
  for (AudioSource* source : sources_)
    source->Advance(dt, frame, listener_, static_cast<float>(dt));
  backend_->Render(dt);
  backend_->EndFrame();
}

}  // namespace wh
