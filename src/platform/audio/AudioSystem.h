// The engine's audio: keeps the enabled sources and listeners, places every source relative
// to the heard listener once per frame, keeps playback time and drives a backend (OpenAL Soft
// with a window, the null backend headless or without a usable device).
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace wh {

class Engine;
class AudioSource;
class AudioListener;

// The heard listener's pose for one frame.
struct ListenerFrame {
  bool present = false;
  Vector3 position;
  Quaternion inverseRotation;
  Vector3 velocity;
};

class AudioSystem : public EngineSystem {
 public:
  static constexpr float kSpeedOfSound = 343.0f;

  AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  // The system of the current engine, created on first use with the backend that fits it.
  static AudioSystem& Get();
  static AudioSystem& Of(Engine& engine);
  // OpenAL Soft unless `headless`; when it cannot open a device, one warning and the null
  // backend.
  static std::unique_ptr<AudioBackend> CreateBackend(bool headless);

  // After the physics system's visual interpolation, so sources follow drawn poses.
  int Order() const override { return 100; }
  void LateFrame() override;

  AudioBackend& Backend() { return *backend_; }
  const AudioBackend& Backend() const { return *backend_; }
  AudioListener* HeardListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
  int EnabledSourceCount() const { return static_cast<int>(sources_.size()); }
  int EnabledListenerCount() const { return static_cast<int>(listeners_.size()); }
  const ListenerFrame& Listener() const { return listener_; }
  int64_t FrameCount() const;

 private:
  friend class AudioSource;
  friend class AudioListener;

  void AddSource(AudioSource* source);
  void RemoveSource(AudioSource* source);
  void AddListener(AudioListener* listener);
  void RemoveListener(AudioListener* listener);
  void UpdateListenerFrame(float dt);

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  ListenerFrame listener_;
  double lastUnscaledTime_ = 0.0;
  AudioListener* lastListener_ = nullptr;
  bool warnedManyListeners_ = false;
};

}  // namespace wh
