// Nobody hears a run on the null audio backend: the music and the engine loops are then silent
// clips as long as the real ones, and the sound manager plays them as it would; a capture hears
// the run, so it gets the real sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio/SoundManager.h"
#include "content/audio/MusicComposer.h"
#include "content/audio/MusicLibrary.h"
#include "content/audio/SoundManagerPrefab.h"
#include "content/audio/VehicleClips.h"
#include "content/traffic/TrafficEngineClips.h"
#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace wh {
namespace {

TEST(SilentSoundsTest, UnheardRunsPlaySilentClipsOfTheRealLengths) {
  Engine engine;
  ASSERT_FALSE(AudioSystem::Of(engine).Backend().Hears());
  BuildSoundManager();
  engine.RunFor(SoundManager::kRegistrationDelay + 0.1);
  SoundManager* manager = SoundManager::Instance();
  ASSERT_NE(manager, nullptr);
  manager->PlayMainMenuMusic();
  engine.RunFor(0.5);

  const AudioSource* music = manager->MusicSource();
  ASSERT_NE(music->clip, nullptr);
  EXPECT_EQ(music->clip->Name(), MusicComposer::TrackName(0));
  EXPECT_TRUE(music->clip->IsSilent());
  EXPECT_TRUE(music->clip->Samples().empty());
  EXPECT_EQ(music->clip->SampleCount(), MusicComposer::Compose(0).size());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_NEAR(music->Time(), 0.5, 0.05) << "a silent clip keeps time as a heard one";

  for (auto kind : {BusEngineKind::Diesel, BusEngineKind::DeepDiesel, BusEngineKind::Electric})
    EXPECT_TRUE(VehicleClips::Of(engine).EngineLoop(kind)->IsSilent());
  EXPECT_TRUE(TrafficEngineClips::Of(engine).Loop(TrafficEngineKind::Bike)->IsSilent());
}

TEST(SilentSoundsTest, ACaptureGetsTheRealSounds) {
  const auto path = std::filesystem::temp_directory_path() / "silent-sounds-capture.wav";
  {
    Engine engine;
    std::string error;
    ASSERT_TRUE(InstallAudioCapture(engine, path, &error)) << error;
    const AudioClipPtr diesel = VehicleClips::Of(engine).EngineLoop(BusEngineKind::Diesel);
    EXPECT_FALSE(diesel->IsSilent());
    EXPECT_EQ(diesel->Samples().size(), diesel->SampleCount());
    EXPECT_FALSE(TrafficEngineClips::Of(engine).Loop(TrafficEngineKind::Petrol)->IsSilent());
    EXPECT_FALSE(MusicLibrary::Of(engine).Peek(0)->IsSilent());
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace wh
