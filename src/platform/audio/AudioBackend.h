// What the audio system asks of a sound device: start, update, pause and stop voices. The
// system itself keeps every voice's playback time in engine time, so a backend only renders;
// the null backend renders nothing and keeps the same observable state.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/Vector3.h"

namespace wh {

// Everything a backend needs to render one voice, already worked out by the system: the final
// gain (volume, mixer, distance), the final pitch (with Doppler) and the direction to pan to.
struct VoiceParams {
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  // Where the sound comes from in the listener's frame (x right, y up, z forward); zero for a
  // sound heard "inside the head". Only the direction is used: distance is already in `gain`.
  Vector3 direction;
  // 0: a point in `direction`; 1: all around, no panning.
  float diffuseness = 1.0f;
};

class AudioBackend {
 public:
  using VoiceId = uint32_t;
  static constexpr VoiceId kNoVoice = 0;

  virtual ~AudioBackend() = default;
  virtual std::string_view Name() const = 0;
  // Starts `clip` at `offsetSeconds`; kNoVoice when the device has no voice left (the system
  // then keeps time for it silently).
  virtual VoiceId StartVoice(const AudioClipPtr& clip, const VoiceParams& params,
                             double offsetSeconds) = 0;
  virtual void UpdateVoice(VoiceId voice, const VoiceParams& params) = 0;
  virtual void PauseVoice(VoiceId voice, bool paused) = 0;
  // Ends the voice and frees it; the id is not used again.
  virtual void StopVoice(VoiceId voice) = 0;
  // The mix of the `seconds` of unscaled time since the last call, once per frame before
  // EndFrame; only backends that render the mix themselves use it.
  virtual void Render(double seconds) { (void)seconds; }
  // Called once per frame after all voices were updated.
  virtual void EndFrame() {}
  // Voices started and not yet stopped.
  virtual int LiveVoiceCount() const = 0;
  // Whether anyone hears what this backend plays. When nobody does (the null backend), the
  // game's sounds may be made as silent clips of the same length: nothing reads their samples.
  virtual bool Hears() const { return true; }
};

}  // namespace wh
