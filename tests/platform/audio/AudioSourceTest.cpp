// Source playback in engine time on the null backend: clip ends, loops, pause, disabling,
// clip changes, one-shots, gain from mixer and distance, listener hand-over and copies.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Decibels.h"
#include "platform/core/Engine.h"

namespace wh {
namespace {

// Plays short generated tones on sources and checks how long they last and how loud they are. Time
// moves only through engine.RunFrame, so a test decides exactly how much of a sound has been
// heard. The backend of the engine's AudioSystem reports its live voices, which are compared with
// what the source says about itself. Changes to gain settings are followed by a frame before
// EffectiveGain is read.
constexpr double kFrame = 0.01;

// Builds a sine of the given length. The sample count is rounded, not truncated, so a product that
// falls just under a whole number does not lose a sample.
AudioClipPtr Tone(double seconds, int rate = 1000) {
  std::vector<float> samples(static_cast<size_t>(std::lround(seconds * rate)));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(0.3f * static_cast<float>(i));
  return AudioClip::Create("tone", rate, std::move(samples));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSource* MakeSource(const char* name = "source") {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    // Off, so that a sound starts only when a test asks for it; otherwise activating the object
    // could start the clip.
    s->playOnAwake = false;
    return s;
  }
  // Runs frames of kFrame seconds until `seconds` have passed.
  void Run(double seconds) {
    // Rounded because a quotient such as 0.19 / 0.01 need not come out as a whole number in
    // floating point, and truncation could drop a frame.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  AudioBackend& Backend() { return AudioSystem::Of(engine).Backend(); }

  Engine engine;
};

TEST_F(AudioSourceTest, ClipsAndOneShotsEndAfterTheirLengthOverPitch) {
  struct Case {
    double length;
    float pitch;
    bool oneShot;
  };
  for (Case c : {Case{0.5, 1.0f, false}, Case{0.5, 2.0f, false}, Case{0.4, 0.5f, false},
                 Case{0.5, 1.0f, true}, Case{0.6, 2.0f, true}}) {
    SCOPED_TRACE(testing::Message()
                 << "length " << c.length << " pitch " << c.pitch << " one-shot " << c.oneShot);
    AudioSource* s = MakeSource();
    s->pitch = c.pitch;
    if (c.oneShot) {
      s->PlayOneShot(Tone(c.length));
    } else {
      s->clip = Tone(c.length);
      s->Play();
    }
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(Backend().LiveVoiceCount(), 1);
    // Pitch shortens or stretches the sound: 0.5 s at pitch 2 lasts 0.25 s, and 0.4 s at pitch 0.5
    // lasts 0.8 s.
    const double heardFor = c.length / c.pitch;
    // Checking one frame before the end and again at the end pins the stop down to a single frame.
    Run(heardFor - kFrame);
    EXPECT_TRUE(s->IsPlaying());
    Run(kFrame);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->OneShotCount(), 0);
    EXPECT_EQ(Backend().LiveVoiceCount(), 0);
    Destroy(s->gameObject);
    // A frame of zero length lets the engine deal with the destroyed object before the next case,
    // without moving time.
    engine.RunFrame(0.0);
  }
}

TEST_F(AudioSourceTest, LoopingSourcesKeepPlayingAndWrapTheirTime) {
  AudioSource* s = MakeSource();
  s->clip = Tone(0.3);
  s->loop = true;
  s->Play();
  Run(1.0);
  EXPECT_TRUE(s->IsPlaying());
  // 1.0 s is three passes of 0.3 s and 0.1 s of the fourth.
  EXPECT_NEAR(s->Time(), 0.1, 1e-6);
  // Turning the loop off lets the current pass finish.
  s->loop = false;
  // Reaches 0.29 s of the 0.3 s pass, so the clip still plays; the 0.02 s after that carries it
  // over the end.
  Run(0.19);
  EXPECT_TRUE(s->IsPlaying());
  Run(0.02);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTimeWhileTimeScaleDoesNot) {
  AudioSource* s = MakeSource();
  s->clip = Tone(1.0);
  s->Play();
  // This one-shot has 0.25 s to play. It is heard for 0.1 s before the pause and 0.1 s after it,
  // so it is still there at 0.2 s and gone at 0.3 s.
  s->PlayOneShot(Tone(0.25));
  Run(0.1);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  Run(0.5);
  EXPECT_NEAR(s->Time(), 0.1, 1e-6);
  // The paused one-shot is kept, although the source no longer reports that it is playing.
  EXPECT_EQ(s->OneShotCount(), 1);
  // Play() on a paused source resumes where it was, one-shots too.
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  Run(0.1);
  EXPECT_NEAR(s->Time(), 0.2, 1e-6);
  EXPECT_EQ(s->OneShotCount(), 1);
  Run(0.1);
  EXPECT_EQ(s->OneShotCount(), 0);

  // Sounds run on unscaled time: a paused game (time scale 0) does not hold them.
  Time::SetTimeScale(0.0f);
  Run(0.3);
  // The clip stood at 0.3 s and moved on by the full 0.3 s despite the zero scale.
  EXPECT_NEAR(s->Time(), 0.6, 1e-6);
  Time::SetTimeScale(1.0f);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0);
  EXPECT_EQ(Backend().LiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, DisabledSourcesStopAndStaySilent) {
  AudioSource* s = MakeSource();
  s->clip = Tone(1.0);
  s->loop = true;
  s->Play();
  s->PlayOneShot(Tone(1.0));
  s->SetEnabled(false);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(Backend().LiveVoiceCount(), 0);
  // Requests made while the source is disabled are dropped.
  s->Play();
  s->PlayOneShot(Tone(1.0));
  EXPECT_FALSE(s->IsPlaying());

  // Deactivating the object does the same; re-activation plays again when playOnAwake.
  s->SetEnabled(true);
  s->playOnAwake = true;
  s->Play();
  s->gameObject->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  s->gameObject->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0);
}

TEST_F(AudioSourceTest, NewClipStopsTheMainClipButNotOneShots) {
  AudioSource* s = MakeSource();
  s->clip = Tone(1.0);
  s->Play();
  s->PlayOneShot(Tone(0.5));
  // A separate clip of the same length, so it is the changed assignment that stops the old sound.
  // The change is noticed in the next frame.
  s->clip = Tone(1.0);
  engine.RunFrame(kFrame);
  EXPECT_EQ(s->Time(), 0.0);
  EXPECT_EQ(s->OneShotCount(), 1);
  // The one-shot alone is enough for the source to count as playing.
  EXPECT_TRUE(s->IsPlaying());
  s->Play();
  s->Play();  // a restart, not a second voice
  // One voice for the main clip and one for the one-shot.
  EXPECT_EQ(Backend().LiveVoiceCount(), 2);
  s->clip = nullptr;
  // Playing without a clip ends the main voice and leaves the one-shot.
  s->Play();
  EXPECT_EQ(Backend().LiveVoiceCount(), 1);
}

TEST_F(AudioSourceTest, GainFollowsVolumeMixerListenerAndDistance) {
  auto mixer = std::make_shared<AudioMixer>("mix");
  auto sound = mixer->AddGroup("Sound");
  mixer->ExposeVolume("SoundVolume", sound);

  GameObject* ears = GameObject::Create("ears");
  AudioSource* s = MakeSource();
  s->clip = Tone(1.0);
  s->loop = true;
  s->volume = 0.8f;
  s->outputAudioMixerGroup = sound;
  s->Play();
  engine.RunFrame(kFrame);
  EXPECT_EQ(s->EffectiveGain(), 0.0f) << "nothing is heard without a listener";

  ears->AddComponent<AudioListener>();
  engine.RunFrame(kFrame);
  EXPECT_NEAR(s->EffectiveGain(), 0.8f, 1e-6);
  ASSERT_TRUE(mixer->SetFloat("SoundVolume", Decibels::FromLinear(0.5f)));
  engine.RunFrame(kFrame);
  // Source volume times group gain: 0.8 * 0.5 = 0.4.
  EXPECT_NEAR(s->EffectiveGain(), 0.4f, 1e-5);
  mixer->SetFloat("SoundVolume", Decibels::kSilence);
  engine.RunFrame(kFrame);
  EXPECT_EQ(s->EffectiveGain(), 0.0f);
  // The halving now sits on the master while the group is back at 0 dB, so the product is again
  // 0.4.
  mixer->Master()->SetVolumeDecibels(Decibels::FromLinear(0.5f));
  mixer->SetFloat("SoundVolume", 0.0f);
  engine.RunFrame(kFrame);
  EXPECT_NEAR(s->EffectiveGain(), 0.4f, 1e-5) << "the parent group scales its children";

  // Distance counts only for the 3D part of the blend.
  s->outputAudioMixerGroup = nullptr;
  s->volume = 1.0f;
  s->rolloffMode = AudioRolloffMode::Linear;
  s->minDistance = 0.0f;
  s->maxDistance = 10.0f;
  s->transform->SetPosition({0.0f, 0.0f, 5.0f});
  engine.RunFrame(kFrame);
  // The source is 5 m from the listener but not spatial yet, so it is heard in full.
  EXPECT_NEAR(s->EffectiveGain(), 1.0f, 1e-6);
  s->spatialBlend = 0.5f;
  engine.RunFrame(kFrame);
  // Linear rolloff gives 0.5 at 5 of 10 m. Blended half and half with the flat gain, that is 0.5 *
  // 1 + 0.5 * 0.5 = 0.75.
  EXPECT_NEAR(s->EffectiveGain(), 0.75f, 1e-6);
  s->spatialBlend = 1.0f;
  // Fully spatial would give 0.5, so the zero can only come from mute.
  s->mute = true;
  engine.RunFrame(kFrame);
  EXPECT_EQ(s->EffectiveGain(), 0.0f);
}

TEST_F(AudioSourceTest, RolloffCurves) {
  AudioSource* s = MakeSource();
  s->minDistance = 2.0f;
  s->maxDistance = 20.0f;
  struct Case {
    AudioRolloffMode mode;
    float distance;
    float gain;
  };
  // Logarithmic gain is minDistance / distance, here 2 / 4 = 0.5, with 1 inside the minimum and 2
  // / 20 = 0.1 from the maximum on. Linear falls evenly from minimum to maximum: (20 - 11) / 18 =
  // 0.5. Custom, before a curve is set, runs from 1 down to 0 at the maximum.
  for (Case c :
       {Case{AudioRolloffMode::Logarithmic, 1.0f, 1.0f},
        Case{AudioRolloffMode::Logarithmic, 4.0f, 0.5f},
        Case{AudioRolloffMode::Logarithmic, 100.0f, 0.1f},  // held at its max-distance value
        Case{AudioRolloffMode::Linear, 11.0f, 0.5f}, Case{AudioRolloffMode::Linear, 30.0f, 0.0f},
        Case{AudioRolloffMode::Custom, 0.0f, 1.0f}, Case{AudioRolloffMode::Custom, 19.9f, 0.0005f},
        Case{AudioRolloffMode::Custom, 25.0f, 0.0f}}) {
    s->rolloffMode = c.mode;
    EXPECT_NEAR(s->RolloffGain(c.distance), c.gain, 1e-3)
        << static_cast<int>(c.mode) << " at " << c.distance;
  }
  s->rolloffMode = AudioRolloffMode::Custom;
  // Keys may come in any order and their positions are fractions of maxDistance, so 10 m of 20 m
  // is halfway between 0.8 and 0.
  s->SetCustomRolloffCurve({{1.0f, 0.0f}, {0.0f, 0.8f}});
  EXPECT_NEAR(s->RolloffGain(10.0f), 0.4f, 1e-6);
}

TEST_F(AudioSourceTest, TheMostRecentlyEnabledListenerIsHeard) {
  auto* menu = GameObject::Create("menu ears")->AddComponent<AudioListener>();
  EXPECT_TRUE(menu->IsHeard());
  GameObject* camera = GameObject::Create("camera");
  camera->transform->SetPosition({100.0f, 0.0f, 0.0f});
  auto* cam = camera->AddComponent<AudioListener>();
  EXPECT_TRUE(cam->IsHeard());
  EXPECT_FALSE(menu->IsHeard());

  AudioSource* s = MakeSource();
  s->clip = Tone(1.0);
  s->spatialBlend = 1.0f;
  s->rolloffMode = AudioRolloffMode::Linear;
  s->maxDistance = 50.0f;
  s->Play();
  engine.RunFrame(kFrame);
  EXPECT_EQ(s->EffectiveGain(), 0.0f) << "heard from the camera, 100 m away";
  // With the camera's listener off, the earlier one takes over again. It stands at the origin like
  // the source, so the gain returns to 1.
  cam->SetEnabled(false);
  engine.RunFrame(kFrame);
  EXPECT_TRUE(menu->IsHeard());
  EXPECT_NEAR(s->EffectiveGain(), 1.0f, 1e-6);
}

TEST_F(AudioSourceTest, MotionTowardsTheListenerRaisesThePitch) {
  GameObject::Create("ears")->AddComponent<AudioListener>();
  // Level 0 is the control: the same motion must leave the speed of playback unchanged.
  for (float level : {1.0f, 0.0f}) {
    AudioSource* s = MakeSource();
    s->clip = Tone(10.0);
    s->spatialBlend = 1.0f;
    s->dopplerLevel = level;
    s->transform->SetPosition({0.0f, 0.0f, 100.0f});
    s->Play();
    // One frame runs before the measurement, so the jump to z = 100 is not part of the measured
    // motion.
    engine.RunFrame(kFrame);
    const double before = s->Time();
    // 34.3 m/s towards the listener: heard 343 / (343 - 34.3) times faster.
    for (int i = 0; i < 10; ++i) {
      s->transform->SetPosition(s->transform->Position() - Vector3{0.0f, 0.0f, 0.343f});
      engine.RunFrame(kFrame);
    }
    // At full level 0.1 s of frames advances the clip by about 0.111 s. The difference of 0.011 s
    // is well above the tolerance of 0.002 s.
    const double expected = level > 0.0f ? 0.1 * 343.0 / (343.0 - 34.3) : 0.1;
    EXPECT_NEAR(s->Time() - before, expected, 2e-3) << "doppler level " << level;
    Destroy(s->gameObject);
  }
}

TEST_F(AudioSourceTest, CopiesTakeTheSettingsButNotThePlayback) {
  GameObject* original = GameObject::Create("template");
  auto* s = original->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->clip = Tone(1.0);
  s->volume = 0.5f;
  s->pitch = 1.5f;
  s->spatialBlend = 1.0f;
  s->dopplerLevel = 0.0f;
  s->rolloffMode = AudioRolloffMode::Custom;
  s->maxDistance = 110.0f;
  s->SetCustomRolloffCurve({{0.0f, 1.0f}, {1.0f, 0.5f}});
  // The original is playing when it is copied, so the silent copy shows that playback is not
  // carried over.
  s->Play();
  GameObject* copy = engine.Instantiate(original);
  auto* c = copy->GetComponent<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->clip, s->clip);
  EXPECT_EQ(c->volume, 0.5f);
  EXPECT_EQ(c->pitch, 1.5f);
  EXPECT_EQ(c->dopplerLevel, 0.0f);
  EXPECT_EQ(c->rolloffMode, AudioRolloffMode::Custom);
  EXPECT_EQ(c->maxDistance, 110.0f);
  EXPECT_EQ(c->CustomRolloffCurve().size(), 2u);
  EXPECT_FALSE(c->IsPlaying());
  c->PlayOneShot(Tone(0.2));
  EXPECT_TRUE(c->IsPlaying());
}

}  // namespace
}  // namespace wh
