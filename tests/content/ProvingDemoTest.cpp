// The proving ground's demo lap: it reaches the braking zone fast, stops inside it, finishes
// the lap without touching a cone, repeats exactly for a seed, and brakes longer in rain.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "content/GameContent.h"
#include "content/proving/ProvingCourse.h"
#include "content/proving/ProvingDemo.h"
#include "platform/core/Engine.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

// Drives the proving ground's demo lap inside the test process and through the executable, and
// checks the result and the printed transcript. RunDemo sets the weather, builds a new engine for
// the seed, runs the lap and returns both as a Drive. The weather lives in static state outside
// the engine, so it is reset before and after each run to keep one test from changing the next.
struct Drive {
  ProvingDemoResult result;
  std::string transcript;
};

Drive RunDemo(uint64_t seed,
              UiWeatherSelection::Weather weather = UiWeatherSelection::Weather::Dry) {
  MainMenuManager::ResetSelection();
  MainMenuManager::SelectedWeather = weather;
  EngineOptions options;
  options.seed = seed;
  Engine engine(options);
  RegisterGameContent(engine);
  std::ostringstream out;
  // Braced initialisers are evaluated left to right, so the demo has filled out before str() reads
  // it. Swapping the two members of Drive would return an empty transcript.
  Drive d{RunProvingDemo(engine, out), out.str()};
  MainMenuManager::ResetSelection();
  return d;
}

TEST(ProvingDemoTest, LapReachesTheZoneFastStopsInsideItAndRepeatsForASeed) {
  const Drive first = RunDemo(1);
  const ProvingDemoResult& r = first.result;
  EXPECT_TRUE(r.Ok()) << r.failure << "\n" << first.transcript;
  EXPECT_GT(r.straightEndKmh, 40.0f);
  EXPECT_TRUE(r.stoppedInZone);
  EXPECT_GE(r.stopZ, ProvingCourse::kBrakingZoneStartZ);
  EXPECT_LE(r.stopZ, ProvingCourse::kBrakingZoneEndZ);
  EXPECT_TRUE(r.lapComplete);
  EXPECT_EQ(r.impacts, 0) << first.transcript;
  EXPECT_NE(first.transcript.find("event: slalom done"), std::string::npos);

  // Compares the full text, so anything that varies between runs, such as wall-clock time, must
  // stay out of the transcript.
  EXPECT_EQ(RunDemo(1).transcript, first.transcript);
}

TEST(ProvingDemoTest, RainyGroundBrakesLongerThanDry) {
  const Drive dry = RunDemo(1);
  const Drive wet = RunDemo(1, UiWeatherSelection::Weather::Rainy);
  ASSERT_TRUE(wet.result.lapComplete) << wet.result.failure << "\n" << wet.transcript;
  const float dryDistance = dry.result.stopZ - ProvingCourse::kBrakingZoneStartZ;
  const float wetDistance = wet.result.stopZ - ProvingCourse::kBrakingZoneStartZ;
  // Both distances run from the start of the braking zone to the stop. If dry takes 20 m, wet must
  // take more than 23 m.
  EXPECT_GT(wetDistance, dryDistance * 1.15f)
      << "dry " << dryDistance << " m, wet " << wetDistance << " m";
}

TEST(ProvingDemoTest, ExecutableRunsTheDemoAndReportsItsRealTimeFactor) {
  const std::string command = std::string(WHEELHAVEN_BINARY) + " --headless --demo --seed 3 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << output;
  // Searches from the end, so the summary is parsed even if similar text came earlier.
  const size_t last = output.rfind("demo: simulated ");
  ASSERT_NE(last, std::string::npos) << output;
  double simulated = 0, wall = 0, factor = 0;
  ASSERT_EQ(std::sscanf(output.c_str() + last, "demo: simulated %lf s in %lf s wall (%lf",
                        &simulated, &wall, &factor),
            3)
      << output.substr(last);
  EXPECT_GT(simulated, 60.0);
  // Checked separately, because sscanf still returns 3 when the text after its last number doesn't
  // match.
  EXPECT_NE(output.find("real time)\n", last), std::string::npos);
}

}  // namespace
}  // namespace wh
