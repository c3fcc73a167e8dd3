// The composed music: every track lasts one to two minutes, is well under full scale yet clearly
// audible, loops without a jump at its seam, and is the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/audio/MusicComposer.h"
#include "content/audio/Synth.h"

namespace wh {
namespace {

TEST(MusicComposerTest, TracksAreLongLoopingAndAudible) {
  ASSERT_GE(MusicComposer::TrackCount(), 4);
  for (int track = 0; track < MusicComposer::TrackCount(); ++track) {
    SCOPED_TRACE(MusicComposer::TrackName(track));
    const std::vector<float> s = MusicComposer::Compose(track);
    const double seconds = static_cast<double>(s.size()) / Synth::kSampleRate;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
    double sum = 0.0;
    float peak = 0.0f, largestStep = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
      sum += s[i] * s[i];
      peak = std::max(peak, std::fabs(s[i]));
      if (i > 0) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    }
    EXPECT_LE(peak, 0.75f);
    EXPECT_GT(20.0 * std::log10(std::sqrt(sum / s.size())), -30.0);
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
    EXPECT_EQ(MusicComposer::SilentClip(track)->SampleCount(), s.size()) << "as long, unheard";
  }
  EXPECT_EQ(MusicComposer::Compose(1), MusicComposer::Compose(1));
  EXPECT_TRUE(MusicComposer::Compose(MusicComposer::TrackCount()).empty());
  EXPECT_EQ(MusicComposer::ComposeClip(-1), nullptr);
  EXPECT_EQ(MusicComposer::SilentClip(-1), nullptr);
}

}  // namespace
}  // namespace wh
