// Decibel conversions and the mixer's exposed parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/Decibels.h"
#include "platform/core/Log.h"

namespace wh {
namespace {

// Checks the conversion between linear gain and decibels, then a mixer whose groups are driven
// through exposed parameter names. A mixer test adds a group, exposes its volume under a name, and
// sets decibels through that name. The result is read back as decibels and as the group's linear
// gain.
TEST(DecibelsTest, RoundTripAndSilenceFloor) {
  EXPECT_NEAR(Decibels::FromLinear(0.5f), -6.0206f, 1e-4);
  EXPECT_NEAR(Decibels::ToLinear(Decibels::FromLinear(0.5f)), 0.5f, 1e-6);
  EXPECT_EQ(Decibels::FromLinear(1.0f), 0.0f);
  // 0.0001 is 20 * log10(0.0001) = -80 dB, the floor itself, so it already counts as silence.
  // Negative input and NaN land on the floor too, instead of passing a NaN on.
  for (float silent : {0.0f, -1.0f, 0.0001f, NAN}) {
    const float db = Decibels::FromLinear(silent);
    EXPECT_EQ(db, Decibels::kSilence) << silent;
    EXPECT_EQ(Decibels::ToLinear(db), 0.0f);
  }
  EXPECT_EQ(Decibels::ToLinear(-120.0f), 0.0f);
  EXPECT_EQ(Decibels::ToLinear(NAN), 0.0f);
  // Just above the floor the gain is tiny but not zero.
  EXPECT_GT(Decibels::ToLinear(-79.9f), 0.0f);
}

TEST(AudioMixerTest, ExposedParametersSetAndReadBack) {
  AudioMixer mixer("GameAudioMixer");
  auto music = mixer.AddGroup("Music");
  mixer.ExposeVolume("MusicVolume", music);
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", Decibels::FromLinear(0.5f)));
  float db = 1.0f;
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", db));
  EXPECT_NEAR(db, -6.02f, 0.01f);
  EXPECT_NEAR(music->Gain(), 0.5f, 1e-6);

  // Out of range values are clamped; -80 dB is silence.
  mixer.SetFloat("MusicVolume", -200.0f);
  mixer.GetFloat("MusicVolume", db);
  EXPECT_EQ(db, -80.0f);
  EXPECT_EQ(music->Gain(), 0.0f);
  mixer.SetFloat("MusicVolume", 50.0f);
  mixer.GetFloat("MusicVolume", db);
  EXPECT_EQ(db, 20.0f);
}

TEST(AudioMixerTest, BadNamesAndValuesAreRefusedAndLoseNothing) {
  AudioMixer mixer("m");
  auto sound = mixer.AddGroup("Sound");
  mixer.ExposeVolume("SoundVolume", sound);
  // A known value, so that the refused calls below can be shown to leave it unchanged.
  mixer.SetFloat("SoundVolume", -3.0f);
  LogCapture log;
  EXPECT_FALSE(mixer.SetFloat("SoundVolume", NAN));
  EXPECT_FALSE(mixer.SetFloat("SoundVolumeTypo", 0.0f));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SoundVolumeTypo"));
  float db = 0.0f;
  EXPECT_FALSE(mixer.GetFloat("Nope", db));
  EXPECT_EQ(db, 0.0f);
  mixer.GetFloat("SoundVolume", db);
  EXPECT_EQ(db, -3.0f);
  // A repeated name yields the existing group and a warning, not a second group.
  EXPECT_EQ(mixer.AddGroup("Sound"), sound);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "already exists"));
}

}  // namespace
}  // namespace wh
