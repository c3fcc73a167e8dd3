// The sound manager on a recording backend: its late registration, the mixer's volumes, the
// voice gate and the music's ducking, the next-stop announcement and the gameplay playlist
// across a scene change.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/SoundManager.h"
#include "audio/UIAnimEvent.h"
#include "content/audio/GameAudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

// These tests step a whole Engine by hand and judge the manager by what comes out: the clips whose
// voices start, the decibels in the mixer and the volume of the music source. The fixture builds
// the manager's object tree before any frame runs, then advances time in fixed steps of this
// length, so delays are checked to within a few frames. Starts pile up in one shared list that is
// emptied on reading, so each check covers only what began since the one before. Most tests first
// run past the registration delay, and the playlist tests add tracks after that.
constexpr double kFrame = 0.01;

// Notes each clip the moment a voice of it starts.
class RecordingBackend : public NullAudioBackend {
 public:
  struct Start {
    std::string clip;
    double at;
  };
  explicit RecordingBackend(std::vector<Start>& starts) : starts_(starts) {}
  // Notes the start, then leaves the voice itself to the null backend. Since only starts are
  // noted, the pause test can tell a resumed track from one begun again.
  VoiceId StartVoice(const AudioClipPtr& clip, const VoiceParams& params, double offset) override {
    starts_.push_back({clip->Name(), Engine::Current().GetClock().UnscaledTime()});
    return NullAudioBackend::StartVoice(clip, params, offset);
  }

 private:
  std::vector<Start>& starts_;
};

AudioClipPtr Clip(const std::string& name, double seconds = 0.3) {
  // At 1000 samples a second the clip is as long as asked: 0.3 s gives 300 samples, all zero.
  return AudioClip::Create(name, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000)));
}

// Play-on-awake goes off before the first frame, so a source sounds only when a call asks it to.
AudioSource* QuietSource(GameObject* object) {
  auto* source = object->AddComponent<AudioSource>();
  source->playOnAwake = false;
  return source;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    // The constructor's body runs once all members exist, so the backend can take `starts` by
    // reference although it is declared after `engine`.
    engine.AddSystem(
        std::make_unique<AudioSystem>(engine, std::make_unique<RecordingBackend>(starts)));
    engine.Scenes().Register("Other", [](Scene&) { GameObject::Create("Other"); });
  }

  // Each voice list holds a single clip, so whichever entry the manager picks, a test can name the
  // clip it expects. Goodbyes exist only for male and complaints only for female passengers, which
  // is all the tests ask for.
  SoundManager* Make(const char* name = "SoundManager") {
    GameObject* root = GameObject::Create(name);
    QuietSource(root);
    QuietSource(GameObject::Create("Music", root->transform));
    QuietSource(GameObject::Create("Rain", root->transform));
    auto* m = root->AddComponent<SoundManager>();
    // The manager shares the fixture's mixer, so MixerDb reads the very levels it sets.
    m->_gameAudioMixer = mixer;
    m->_nextStopBell = Clip("bell");
    m->_nextStop = Clip("next stop");
    m->_uiClickSound = Clip("click");
    m->_complementsMale = {Clip("well done (m)")};
    m->_complementsFemale = {Clip("well done (f)")};
    m->_byeVoicesMale = {Clip("bye (m)")};
    m->_complainsFemale = {Clip("too rough (f)")};
    m->_otherAngryVoices = {Clip("angry")};
    m->_youJustRanOver = {Clip("ran over")};
    m->_busHorns = {Clip("horn 0", 1.0), Clip("horn 1", 1.0)};
    // Reads `aboard` at each call, so a test can change the passenger count after the manager is
    // made.
    m->passengersAboard = [this] { return aboard; };
    return m;
  }
  SoundManager* MakeRegistered() {
    SoundManager* m = Make();
    Run(SoundManager::kRegistrationDelay + 0.05);
    return m;
  }
  void Run(double seconds) {
    // Rounds to the nearest frame, because a quotient of decimals can land just under a whole
    // number and truncating would lose a frame: 2.35 s is 235 frames.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  // Clips started since the last call, by name.
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (auto& s : starts) names.push_back(s.clip);
    starts.clear();
    return names;
  }
  float MixerDb(const char* parameter) const {
    // 99 dB is a level no test expects, so a parameter that GetFloat leaves unwritten fails the
    // check.
    float db = 99.0f;
    mixer->GetFloat(parameter, db);
    return db;
  }

  Engine engine;
  std::vector<RecordingBackend::Start> starts;
  std::shared_ptr<AudioMixer> mixer = MakeGameAudioMixer();
  // One passenger by default, so angry voices are not refused for an empty bus.
  int aboard = 1;
};

using Strings = std::vector<std::string>;

TEST_F(SoundManagerTest, RegistersAfterItsDelayAndLaterCopiesGo) {
  SoundManager* first = Make();
  GameObject* caller = GameObject::Create("Panel");
  auto* events = caller->AddComponent<UIAnimEvent>();
  // 1.4 s stops just short of the registration delay and the next 0.2 s passes it.
  Run(1.4);
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  EXPECT_EQ(ISoundManager::Instance(), nullptr);
  EXPECT_EQ(IPanelSounds::Instance(), nullptr);
  events->PlaySound(Clip("whoosh"));  // skipped: nobody is registered yet
  Run(0.2);
  EXPECT_EQ(SoundManager::Instance(), first);
  EXPECT_EQ(ISoundManager::Instance(), first);
  EXPECT_EQ(IPanelSounds::Instance(), first);
  EXPECT_EQ(engine.App().SleepTimeout(), Application::kNeverSleep);
  events->PlaySound(Clip("whoosh"));
  EXPECT_EQ(Played(), Strings{"whoosh"});

  // A copy in a later scene lives until its own set-up, then destroys itself.
  Ref<GameObject> copy = Make("SoundManager copy")->gameObject;
  // The copy is still waiting out its delay when the scene changes, so it has to survive the load
  // unregistered.
  engine.Scenes().LoadSceneAsync("Other");
  Run(1.0);
  EXPECT_TRUE(copy.Get());
  Run(0.6);
  EXPECT_FALSE(copy.Get());
  EXPECT_EQ(SoundManager::Instance(), first);
  first->PlayUiClick();
  EXPECT_EQ(Played(), Strings{"click"});
  Destroy(first->gameObject);
  // One frame for the destruction to take effect; the interface pointer must be cleared by then.
  Run(kFrame);
  EXPECT_EQ(ISoundManager::Instance(), nullptr);
}

TEST_F(SoundManagerTest, VolumesReachTheMixerInDecibelsAndReadBackLinear) {
  // Stored before the manager is made, because its set-up is what reads them. 0.25 becomes 20 *
  // log10(0.25) = -12.04 dB.
  engine.Store().SetFloat(ProgressStore::kMusicVolume, 0.25f);
  engine.Store().SetFloat(ProgressStore::kSoundVolume, 0.0f);
  SoundManager* m = MakeRegistered();
  // The stored values are applied at set-up; a stored 0 is the silence floor, not -inf.
  EXPECT_NEAR(MixerDb(SoundManager::kMusicVolume), -12.04f, 0.01f);
  EXPECT_FLOAT_EQ(MixerDb(SoundManager::kSoundVolume), -80.0f);
  // Taken literally, -80 dB is 0.0001 linear, so the floor has to read back as exactly 0.
  EXPECT_FLOAT_EQ(m->GetSoundVol(), 0.0f);

  struct Case {
    float linear, db, readBack;
  };
  // Values outside 0..1 are clamped, and NaN counts as silence. NaN needs its own row because it
  // compares false with everything and can slip through an ordinary clamp.
  for (Case c : {Case{0.5f, -6.02f, 0.5f}, Case{1.0f, 0.0f, 1.0f}, Case{0.0f, -80.0f, 0.0f},
                 Case{-1.0f, -80.0f, 0.0f}, Case{2.0f, 0.0f, 1.0f}, Case{NAN, -80.0f, 0.0f}}) {
    SCOPED_TRACE(c.linear);
    m->AdjustMusicVolume(c.linear);
    m->AdjustSoundVolume(c.linear);
    EXPECT_NEAR(MixerDb(SoundManager::kMusicVolume), c.db, 0.01f);
    EXPECT_NEAR(MixerDb(SoundManager::kSoundVolume), c.db, 0.01f);
    EXPECT_NEAR(m->GetMusicVol(), c.readBack, 1e-4f);
  }
  m->UpdateVehicleSoundsState(false);
  EXPECT_FLOAT_EQ(MixerDb(SoundManager::kVehicleSound), -80.0f);
  m->UpdateVehicleSoundsState(true);
  EXPECT_FLOAT_EQ(MixerDb(SoundManager::kVehicleSound), 0.0f);
}

TEST_F(SoundManagerTest, AVoiceDucksTheMusicAndALaterDuckPutsTheRestoreOff) {
  SoundManager* m = MakeRegistered();
  AudioSource* music = m->MusicSource();
  m->PlayComplements(true);
  EXPECT_FLOAT_EQ(music->volume, SoundManager::kDuckedMusicVolume);
  // The clip lasts 0.3 s, but the music stays low well after it: still ducked at 1.7 s, back by
  // 1.8 s.
  Run(1.7);
  EXPECT_FLOAT_EQ(music->volume, SoundManager::kDuckedMusicVolume);
  Run(0.1);
  EXPECT_FLOAT_EQ(music->volume, 1.0f);

  // A second duck before the first restore: the music comes back after the second only.
  m->AdjustMusicVolumeToLow(1.0f);
  Run(0.6);
  m->AdjustMusicVolumeToLow(1.0f);
  // Now 1.2 s after the first duck, whose restore was due at 1.0 s; the second is due at 1.6 s.
  Run(0.6);
  EXPECT_FLOAT_EQ(music->volume, SoundManager::kDuckedMusicVolume);
  // Ducking runs in game time: a paused game keeps the music low.
  Time::SetTimeScale(0.0f);
  // 0.4 s of the duck is left. A second of frames at time scale 0 uses up none of it, and the 0.5
  // s afterwards covers it.
  Run(1.0);
  EXPECT_FLOAT_EQ(music->volume, SoundManager::kDuckedMusicVolume);
  Time::SetTimeScale(1.0f);
  Run(0.5);
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
}

TEST_F(SoundManagerTest, OneVoiceAtATime) {
  struct Case {
    const char* name;
    std::function<void(SoundManager&)> first, second;
    // Seconds between the two calls. The goodbye's gaps, 0.3 and 0.6, lie on either side of its
    // half second.
    double gap;
    Strings heard;
  };
  const Case cases[] = {
      {"two greetings within a second",
       [](SoundManager& m) { m.PlayComplements(true); },
       [](SoundManager& m) { m.PlayComplements(false); },
       1.0,
       {"well done (m)"}},
      {"a complaint after the gate reopened",
       [](SoundManager& m) { m.PlayComplements(true); },
       [](SoundManager& m) { m.PlayComplains(false); },
       1.8,
       {"well done (m)", "too rough (f)"}},
      {"a goodbye closes the gate for half a second",
       [](SoundManager& m) { m.PlayBye(true); },
       [](SoundManager& m) { m.PlayAngryVoice(); },
       0.6,
       {"bye (m)", "angry"}},
      {"an angry voice over a goodbye",
       [](SoundManager& m) { m.PlayBye(true); },
       [](SoundManager& m) { m.PlayAngryVoice(); },
       0.3,
       {"bye (m)"}},
  };
  SoundManager* m = MakeRegistered();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Played();
    c.first(*m);
    Run(c.gap);
    c.second(*m);
    // Read with no frame in between, so a voice that is let through must start within the call
    // itself.
    EXPECT_EQ(Played(), c.heard);
    // Long enough for the gate to reopen and the music to recover, as all cases share one manager.
    Run(3.0);
  }
}

TEST_F(SoundManagerTest, AngryAndRanOverVoicesNeedPassengersAndTheRanOverVoiceWins) {
  SoundManager* m = MakeRegistered();
  for (int passengers : {0, -1}) {
    aboard = passengers;
    m->PlayAngryVoice();
    m->YouJustRanover();
    // Outlasts the run-over voice's one-second delay, so a voice wrongly scheduled would have been
    // heard.
    Run(1.2);
    EXPECT_EQ(Played(), Strings{}) << passengers << " aboard";
  }
  aboard = 2;
  // The run-over voice comes a second later; an angry voice meanwhile is held back for it.
  m->YouJustRanover();
  EXPECT_TRUE(m->ranoverVoiceAboutToPlay);
  Run(0.5);
  m->PlayAngryVoice();
  EXPECT_EQ(Played(), Strings{});
  Run(0.55);
  EXPECT_EQ(Played(), Strings{"ran over"});
  EXPECT_FALSE(m->speakOneAtATime);
  EXPECT_FLOAT_EQ(m->MusicSource()->volume, SoundManager::kDuckedMusicVolume);
  Run(2.0);
  EXPECT_TRUE(m->speakOneAtATime);

  // A voice that starts while the run-over voice waits closes the gate: the run-over is dropped.
  m->YouJustRanover();
  Run(0.5);
  m->PlayComplements(true);
  // 1.1 s after the run-over was reported: its moment passed while the gate was shut, and it is
  // not queued for later.
  Run(0.6);
  EXPECT_EQ(Played(), Strings{"well done (m)"});
  // The flag must clear even when the voice is dropped, or it would go on holding back angry
  // voices.
  EXPECT_FALSE(m->ranoverVoiceAboutToPlay);
}

TEST_F(SoundManagerTest, NextStopAnnouncement) {
  SoundManager* m = MakeRegistered();
  AudioSource* music = m->MusicSource();
  auto name = Clip("Market Square", 0.8);
  const double t0 = engine.GetClock().UnscaledTime();
  m->MakeNextStopAnnouncement(name);
  Run(0.05);
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
  Run(2.0);
  EXPECT_FLOAT_EQ(music->volume, SoundManager::kDuckedMusicVolume);
  // The name starts at 3.5 s and lasts 0.8 s; this runs to 4.4 s, just past its end.
  Run(1.5 + 0.8 + 0.05);
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
  // Checked on the raw list, since Played drops the times; the assert also guards the indexing
  // below.
  ASSERT_EQ(starts.size(), 3u);
  const std::pair<const char*, double> expected[] = {
      {"bell", 0.0}, {"next stop", 2.0}, {"Market Square", 3.5}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(starts[i].clip, expected[i].first);
    EXPECT_NEAR(starts[i].at - t0, expected[i].second, 0.02);
  }
  Played();

  // A new stop within the wait starts over: one bell each, one announcement.
  m->MakeNextStopAnnouncement(name);
  Run(1.0);
  m->MakeNextStopAnnouncement(Clip("Town Hall"));
  // Had the first announcement lived on, its own "next stop" would have sounded in this time as
  // well.
  Run(4.0);
  EXPECT_EQ(Played(), (Strings{"bell", "bell", "next stop", "Town Hall"}));
  // Stopped from the menu: nothing more, and the music back up.
  m->MakeNextStopAnnouncement(name);
  // Falls between "next stop" at 2 s and the name at 3.5 s, so only the name is left to cancel.
  Run(2.5);
  m->StopNextStopAnnouncementCo();
  Run(3.0);
  EXPECT_EQ(Played(), (Strings{"bell", "next stop"}));
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
}

class PlaylistTest : public SoundManagerTest {
 protected:
  // A playlist entry is a function that returns its clip, or null while there is none yet; Ready
  // wraps a clip that is already there.
  SoundManager* MakePlaylist() {
    SoundManager* m = MakeRegistered();
    for (const char* track : {"track 0", "track 1", "track 2"})
      m->_gpMusic.push_back(SoundManager::Ready(Clip(track, 2.0)));
    return m;
  }
  std::string Track(int i) { return "track " + std::to_string(i); }
};

TEST_F(PlaylistTest, TracksFollowOneAnotherOrRepeat) {
  SoundManager* m = MakePlaylist();
  m->PlayGamePlayMusic();
  // The manager chooses the opening track, so everything below is counted from it.
  const int first = m->GpMusicIndex();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].clip, Track(first));
  EXPECT_FALSE(m->MusicSource()->loop);
  // Repeat off: within about a second of its end the next track starts, the first after the last.
  // Repeat on: the same track again.
  for (int i = 1; i <= 4; ++i) {
    if (i == 4) m->HandleGpMusic("RepeatOn");
    // A copy, because the list is cleared on the next line.
    const RecordingBackend::Start previous = starts.back();
    starts.clear();
    for (int frame = 0; frame < 400 && starts.empty(); ++frame) engine.RunFrame(kFrame);
    ASSERT_EQ(starts.size(), 1u) << i;
    // With first = 1 the tracks expected are 2, 0, 1 and, once repeat is on, 1 again; min holds
    // the step at 3 for that last round.
    EXPECT_EQ(starts[0].clip, Track((first + std::min(i, 3)) % 3)) << i;
    const double gap = starts[0].at - previous.at;
    EXPECT_GE(gap, 2.0) << i;
    EXPECT_LE(gap, 3.05) << i;
  }
  const int now = m->GpMusicIndex();
  Played();

  m->HandleGpMusic("RepeatOff");
  m->HandleGpMusic("Forward");
  EXPECT_EQ(m->GpMusicIndex(), (now + 1) % 3);
  m->HandleGpMusic("Reverse");
  m->HandleGpMusic("Reverse");
  // One track back from `now`, written as + 2 to keep the remainder from going negative: from 0 it
  // wraps to 2.
  EXPECT_EQ(m->GpMusicIndex(), (now + 2) % 3);
  EXPECT_EQ(Played(), (Strings{Track((now + 1) % 3), Track(now), Track((now + 2) % 3)}));
  m->HandleGpMusic("Louder");  // not a command: nothing changes
  EXPECT_EQ(m->GpMusicIndex(), (now + 2) % 3);
}

TEST_F(PlaylistTest, PauseAndRepeatHoldAcrossASceneChange) {
  SoundManager* m = MakePlaylist();
  m->PlayGamePlayMusic();
  Run(0.5);
  m->HandleGpMusic("Pause");
  engine.Scenes().LoadSceneAsync("Other");
  // Longer than the whole 2 s track, so a paused source must not be taken for a finished one.
  Run(5.0);
  AudioSource* music = m->MusicSource();
  EXPECT_TRUE(music->IsPaused());
  EXPECT_NEAR(music->Time(), 0.5, 0.02);
  Played();
  m->HandleGpMusic("Play");
  Run(1.0);
  EXPECT_NEAR(music->Time(), 1.5, 0.02);
  EXPECT_EQ(Played(), Strings{});  // resumed, not started again

  m->HandleGpMusic("RepeatOn");
  const int track = m->GpMusicIndex();
  engine.Scenes().LoadSceneAsync("Other");
  // The track had 0.5 s left, so it ends and restarts in this window, but cannot end a second
  // time.
  Run(2.0);
  EXPECT_EQ(Played(), Strings{Track(track)});
}

TEST_F(PlaylistTest, ATrackStillBeingComposedIsWaitedFor) {
  SoundManager* m = MakeRegistered();
  bool ready = false;
  auto clip = Clip("late track", 2.0);
  for (int i = 0; i < 4; ++i) {
    auto track = Clip(Track(i), 2.0);
    // `ready` is captured by reference, so flipping it makes all the tracks available at once.
    m->_gpMusic.push_back([&ready, track] { return ready ? track : nullptr; });
  }
  m->_mainMenuMusic = [&] { return ready ? clip : nullptr; };
  m->PlayGamePlayMusic();
  const int chosen = m->GpMusicIndex();
  Run(2.5);
  EXPECT_EQ(Played(), Strings{});
  // Not skipped over while it was missing: the same track starts once it is there.
  ready = true;
  // A little over the second the manager may take to notice that the track has arrived.
  Run(1.1);
  EXPECT_EQ(Played(), Strings{Track(chosen)});

  ready = false;
  m->PlayMainMenuMusic();
  Run(0.5);
  ready = true;
  // Menu music is picked up within a few frames, much sooner than a playlist track.
  Run(0.05);
  EXPECT_EQ(Played(), Strings{"late track"});
  EXPECT_TRUE(m->MusicSource()->loop);
}

TEST_F(SoundManagerTest, HornsPlayOnTheBusesOwnSource) {
  SoundManager* m = MakeRegistered();
  AudioSource* bus = QuietSource(GameObject::Create("HornAs"));
  m->PlayHorn(0, bus);
  // Half of the horn's one second, so the next press finds it sounding.
  Run(0.5);
  m->PlayHorn(0, bus);  // still sounding: left alone
  m->PlayHorn(1, bus);
  LogCapture log;
  // Two horns are set, so 2 is one past the end: it warns and plays nothing, and a null source
  // plays nothing either.
  m->PlayHorn(2, bus);
  m->PlayHorn(0, nullptr);
  EXPECT_EQ(Played(), (Strings{"horn 0", "horn 1"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no horn number 2"));
}

}  // namespace
}  // namespace wh
