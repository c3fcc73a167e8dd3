// The clip library: every listed clip exists, is audible, in range, repeatable from run to
// run and loops without a click where it loops; spoken lines come from espeak-ng, are cached,
// and fall back to a tone when speech fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/audio/ClipLibrary.h"
#include "platform/core/Engine.h"

namespace wh {
namespace {

// Checks the clip library through the samples it produces, using root mean square as the measure
// of loudness and counting an empty clip as silent. Synthesised clips are tested for level, range,
// repeatability and clean looping. Spoken ones are tested once with the engine's own speech and
// once with a synthesiser that always fails, which must lead to a tone. Log captures tell real
// speech from the fallback, and comparing clip pointers shows whether a clip was cached.
double Rms(const AudioClip& c) {
  double sum = 0.0;
  for (float s : c.Samples()) sum += static_cast<double>(s) * s;
  return c.SampleCount() ? std::sqrt(sum / c.SampleCount()) : 0.0;
}

TEST(ClipLibraryTest, EverySynthesisedClipIsAudibleInRangeAndRepeatable) {
  Engine first;
  ClipLibrary& a = ClipLibrary::Of(first);
  std::vector<AudioClipPtr> made;
  for (const std::string& name : ClipLibrary::Names()) {
    // Names with spoken text go through the speech synthesiser and have their own tests below.
    if (!ClipLibrary::SpokenText(name).empty()) continue;
    SCOPED_TRACE(name);
    AudioClipPtr clip = a.Clip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), name);
    EXPECT_GE(clip->Length(), 0.04);
    EXPECT_GT(Rms(*clip), 0.01);
    auto samples = clip->Samples();
    EXPECT_LE(*std::max_element(samples.begin(), samples.end()), 1.0f);
    EXPECT_GE(*std::min_element(samples.begin(), samples.end()), -1.0f);
    made.push_back(clip);
  }
  // Compares pointers, not samples: the second request must return the very same clip.
  EXPECT_EQ(a.Clip("horn_0"), a.Clip("horn_0")) << "made once, then cached";

  // Another engine's library makes the same samples.
  Engine second;
  ClipLibrary& b = ClipLibrary::Of(second);
  for (const AudioClipPtr& clip : made) {
    AudioClipPtr again = b.Clip(clip->Name());
    // The form with four iterators also compares lengths, so a clip that is merely a prefix of the
    // other fails.
    EXPECT_TRUE(std::equal(clip->Samples().begin(), clip->Samples().end(), again->Samples().begin(),
                           again->Samples().end()))
        << clip->Name();
  }
  auto brake0 = b.Clip("air_brake_0")->Samples();
  auto brake1 = b.Clip("air_brake_1")->Samples();
  // Numbered variants of a sound must really differ, or picking among them would change nothing.
  EXPECT_FALSE(std::equal(brake0.begin(), brake0.end(), brake1.begin(), brake1.end()));
}

TEST(ClipLibraryTest, LoopsRunIntoTheirStartWithoutAClick) {
  Engine engine;
  ClipLibrary& library = ClipLibrary::Of(engine);
  for (const char* name : {"engine_loop", "turbo_loop", "transmission_whine", "skid_loop",
                           "offroad_rumble", "wind_loop", "drag_hard_loop", "drag_soft_loop",
                           "reverse_beep", "obstacle_beep", "rain_loop", "music_main_menu"}) {
    auto s = library.Clip(name)->Samples();
    float largestStep = 0.0f;
    // The largest step between neighbouring samples is the yardstick for the seam. With a largest
    // step of 0.05, a clip ending at 0.30 and starting at 0.28 passes, since the jump back is only
    // 0.02.
    for (size_t i = 1; i < s.size(); ++i)
      largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep) << name;
  }
}

TEST(ClipLibraryTest, FamiliesAndUnknownNames) {
  Engine engine;
  ClipLibrary& library = ClipLibrary::Of(engine);
  EXPECT_EQ(library.Family("horn").size(), 3u);
  EXPECT_EQ(library.Family("air_brake").size(), 3u);
  EXPECT_GE(library.Family("music_gameplay").size(), 3u);
  for (const char* family :
       {"voice_hello_male", "voice_hello_female", "voice_complement_male",
        "voice_complement_female", "voice_complain_male", "voice_complain_female", "voice_bye_male",
        "voice_bye_female", "voice_angry", "voice_ran_over"}) {
    // Looks up the text alone, so each family is shown to have a first line without speaking it.
    EXPECT_FALSE(ClipLibrary::SpokenText(std::string(family) + "_0").empty()) << family;
  }
  LogCapture log;
  // The horn family has three members, so this name is unknown: the result is null with a warning
  // that quotes it.
  EXPECT_EQ(library.Clip("horn_9"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'horn_9'"));
  // The prefix for stop names with no name after it gives no clip either.
  EXPECT_EQ(library.Clip("stop:"), nullptr);
}

TEST(ClipLibraryTest, SpokenLinesComeFromTheSpeechSynthesiserAndAreCached) {
  Engine engine;
  ClipLibrary& library = ClipLibrary::Of(engine);
  LogCapture log;
  AudioClipPtr nextStop = library.Clip("voice_next_stop");
  ASSERT_NE(nextStop, nullptr);
  // The fallback tone is audible too, so the length and loudness checks alone could not prove that
  // speech worked.
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "cannot speak")) << "espeak-ng did not speak";
  EXPECT_GT(nextStop->Length(), 0.4);
  EXPECT_LT(nextStop->Length(), 3.0);
  EXPECT_GT(Rms(*nextStop), 0.01);
  EXPECT_EQ(library.Clip("voice_next_stop"), nextStop);

  // The name goes into both the speech and the clip's own name after "stop:". A fallback of fixed
  // length would fail the comparison of lengths below.
  AudioClipPtr longer = library.StopName("Harbour Gate and Old Market");
  AudioClipPtr shorter = library.StopName("Mill");
  EXPECT_EQ(longer->Name(), "stop:Harbour Gate and Old Market");
  EXPECT_GT(longer->Length(), shorter->Length()) << "the clip says the given name";
}

// Fails every request and leaves the samples and rate untouched, so whatever is heard must come
// from the library's fallback. Its error text has to turn up in the warning.
class FailingSpeech : public SpeechSynthesizer {
 public:
  bool Speak(std::string_view, std::string_view, std::vector<int16_t>&, int&,
             std::string& error) override {
    error = "no voice data";
    return false;
  }
};

TEST(ClipLibraryTest, UnspeakableLinesBecomeATone) {
  // Built directly rather than through an engine, so the test can supply the synthesiser, which
  // the library takes over by unique_ptr.
  ClipLibrary library(std::make_unique<FailingSpeech>());
  LogCapture log;
  AudioClipPtr bye = library.Clip("voice_bye_male_0");
  ASSERT_NE(bye, nullptr);
  EXPECT_EQ(bye->Name(), "voice_bye_male_0");
  EXPECT_GT(bye->Length(), 0.1);
  EXPECT_GT(Rms(*bye), 0.01);
  EXPECT_EQ(log.Count("cannot speak 'Goodbye!' (no voice data)"), 1);
  library.Clip("voice_bye_male_0");
  // The capture covers both requests, so a count still at 1 shows that the second neither tried to
  // speak nor warned again.
  EXPECT_EQ(log.Count("cannot speak"), 1) << "the tone is cached like a spoken line";
}

}  // namespace
}  // namespace wh
