// OpenAL Soft rendering: one AL source per voice, one AL buffer per clip (uploaded on first
// use, dropped when the clip is gone), attenuation and panning worked out by the system.
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>  // AL_SOURCE_RADIUS for the spread of diffuse sounds

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"

namespace wh {

// Voice ids map to AL sources, and clip ids map to AL buffers shared by the voices that play the
// same clip. StartVoice takes a spare source or makes one, attaches the clip's buffer, applies the
// parameters and plays; StopVoice puts the source back among the spares. Failures while starting
// come back as kNoVoice, and later calls with an unknown id do nothing. AL calls act on the
// current context, so the methods that use them call MakeCurrent first.
struct OpenAlBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool hasRadius = false;
  struct Buffer {
    // A weak reference, so the cache does not keep a clip alive and Prune can tell when it is
    // gone.
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };
  std::unordered_map<uint64_t, Buffer> buffers;
  std::unordered_map<VoiceId, ALuint> voices;
  // Sources kept for reuse, so starting a one-shot does not create an AL object each time.
  std::vector<ALuint> spareSources;
  VoiceId nextVoice = 1;
  int framesSincePrune = 0;

  void MakeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  // Returns the clip's buffer, converting and uploading the samples on first use. On failure it
  // returns 0 and caches nothing, so the next start of the clip tries again.
  ALuint BufferFor(const AudioClipPtr& clip) {
    auto it = buffers.find(clip->Id());
    if (it != buffers.end()) return it->second.buffer;
    std::vector<int16_t> pcm(clip->SampleCount());
    auto samples = clip->Samples();
    for (size_t i = 0; i < pcm.size(); ++i) {
      // Clamping comes before scaling so loud samples cannot overflow 16 bits: 1.5 becomes 32767,
      // and 0.5 becomes 16384 after rounding.
      pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    }
    ALuint buffer = 0;
    // Reading the error clears it, so the check below sees only what alGenBuffers did.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
      Log::Warning("Audio: OpenAL refused the samples of clip '{}'", clip->Name());
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers[clip->Id()] = Buffer{clip, buffer};
    return buffer;
  }

  void Apply(ALuint source, const VoiceParams& p) const {
    alSourcef(source, AL_GAIN, std::max(p.gain, 0.0f));
    // Pitch is kept above zero, so a source held at pitch 0 still creeps forward by 0.0001 s of
    // clip per second.
    alSourcef(source, AL_PITCH, std::max(p.pitch, 0.0001f));
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // Our frame is left-handed (z forward); OpenAL's listener looks down -z.
    alSource3f(source, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
    // The radius property belongs to an extension, so it is set only where Open found that
    // extension.
    if (hasRadius) alSourcef(source, AL_SOURCE_RADIUS, std::clamp(p.diffuseness, 0.0f, 1.0f));
  }

  void Prune() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        // erase returns the next entry, which is why the loop advances by hand only when it keeps
        // one.
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<OpenAlBackend> {
    if (error) *error = why;
    return nullptr;
  };
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) return fail("OpenAL Soft could not open the default output device");
  impl->context = alcCreateContext(impl->device, nullptr);
  // A failure here undoes the earlier steps in reverse, since the context belongs to the device.
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    if (impl->context) alcDestroyContext(impl->context);
    alcCloseDevice(impl->device);
    return fail("OpenAL Soft could not create a context on the output device");
  }
  // Extension queries and the listener settings below need a current context, so they come after
  // it is made current.
  impl->hasRadius = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS") == AL_TRUE;
  // Attenuation is the system's; OpenAL only pans.
  alDistanceModel(AL_NONE);
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  // Looking down -z with +y up. The listener never moves, because voice positions arrive already
  // relative to it.
  const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
  alListenerfv(AL_ORIENTATION, orientation);
  const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
  Log::Info("Audio: OpenAL Soft on '{}'", name ? name : "default device");
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Sources go before buffers because OpenAL will not delete a buffer that a source still uses. The
// context is released before it is destroyed, and the device is closed last.
OpenAlBackend::~OpenAlBackend() {
  impl_->MakeCurrent();
  for (auto& [id, source] : impl_->voices) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  if (!impl_->spareSources.empty()) {
    alDeleteSources(static_cast<ALsizei>(impl_->spareSources.size()), impl_->spareSources.data());
  }
  for (auto& [id, buffer] : impl_->buffers) alDeleteBuffers(1, &buffer.buffer);
  if (alcGetCurrentContext() == impl_->context) alcMakeContextCurrent(nullptr);
  alcDestroyContext(impl_->context);
  alcCloseDevice(impl_->device);
}

AudioBackend::VoiceId OpenAlBackend::StartVoice(const AudioClipPtr& clip, const VoiceParams& params,
                                                double offsetSeconds) {
  if (!clip || clip->Samples().empty()) return kNoVoice;
  impl_->MakeCurrent();
  const ALuint buffer = impl_->BufferFor(clip);
  if (!buffer) return kNoVoice;
  ALuint source = 0;
  if (!impl_->spareSources.empty()) {
    source = impl_->spareSources.back();
    impl_->spareSources.pop_back();
  } else {
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return kNoVoice;  // out of device voices: stays silent
    // Makes positions relative to the listener. It is set once, when the source is created, and a
    // reused source keeps it.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  impl_->Apply(source, params);
  // Set before playing, so the sound begins at the offset instead of jumping there.
  if (offsetSeconds > 0.0) alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
  alSourcePlay(source);
  VoiceId id = impl_->nextVoice++;
  if (impl_->nextVoice == kNoVoice) impl_->nextVoice = 1;
  impl_->voices[id] = source;
  return id;
}

void OpenAlBackend::UpdateVoice(VoiceId voice, const VoiceParams& params) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return;
  impl_->MakeCurrent();
  impl_->Apply(it->second, params);
}

void OpenAlBackend::PauseVoice(VoiceId voice, bool paused) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return;
  impl_->MakeCurrent();
  if (paused) {
    alSourcePause(it->second);
  } else {
    // Only a paused source is resumed: alSourcePlay on one that is playing or has finished would
    // start it again from the beginning.
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(it->second);
  }
}

void OpenAlBackend::StopVoice(VoiceId voice) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return;
  impl_->MakeCurrent();
  alSourceStop(it->second);
  // Detaches the buffer, since a spare source still holding it would keep Prune from deleting it.
  alSourcei(it->second, AL_BUFFER, 0);
  impl_->spareSources.push_back(it->second);
  impl_->voices.erase(it);
}

void OpenAlBackend::EndFrame() {
  // Clips that nothing holds any more give their buffers back now and then.
  if (++impl_->framesSincePrune >= 120) {
    impl_->framesSincePrune = 0;
    impl_->MakeCurrent();
    impl_->Prune();
  }
}

int OpenAlBackend::LiveVoiceCount() const {
  return static_cast<int>(impl_->voices.size());
}

}  // namespace wh
