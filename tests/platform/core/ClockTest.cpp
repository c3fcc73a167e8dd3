// Fixed steps per frame for a range of frame times, the catch-up cap and the time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"

namespace wh {
namespace {

struct StepCounter : Behaviour {
  int steps = 0;
  float stepDelta = 0;
  void FixedUpdate() override {
    ++steps;
    stepDelta = Time::DeltaTime();
  }
};

TEST(Clock, FixedStepsPerFrameFollowTheFrameTime) {
  struct Case {
    double frameTime;
    int frames;
    int expectedSteps;
  };
  const Case cases[] = {
      {1.0 / 60.0, 60, 50},                 // one second at 60 Hz: fifty 0.02 s steps
      {0.02, 10, 10},       {0.05, 4, 10},  // 2-3 steps per frame, 10 over 0.2 s
      {0.01, 7, 3},                         // a step every other frame
      {2.0, 1, 16},  // a long stall is cut to 1/3 s: catch-up capped at 16 steps
  };
  for (const Case& c : cases) {
    Engine engine;
    auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
    for (int i = 0; i < c.frames; ++i) engine.RunFrame(c.frameTime);
    EXPECT_EQ(counter->steps, c.expectedSteps) << "frame time " << c.frameTime;
    EXPECT_FLOAT_EQ(counter->stepDelta, 0.02f);
  }
}

TEST(Clock, TimeScaleScalesGameTimeAndZeroRunsNoFixedSteps) {
  Engine engine;
  auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
  Time::SetTimeScale(0.5f);
  engine.RunFor(1.0);
  EXPECT_EQ(counter->steps, 25);
  EXPECT_NEAR(Time::SinceStart(), 0.5, 1e-6);
  Time::SetTimeScale(0.0f);
  engine.RunFor(1.0);
  EXPECT_EQ(counter->steps, 25);
  EXPECT_NEAR(Time::SinceStart(), 0.5, 1e-6);
  EXPECT_NEAR(Time::UnscaledSinceStart(), 2.0, 1e-6);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_GT(Time::UnscaledDeltaTime(), 0.0f);
  Time::SetTimeScale(-1.0f);  // refused
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
}

TEST(Clock, AbsurdTimesAreCutSoEveryFrameEnds) {
  Engine engine;
  auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
  Clock& clock = engine.GetClock();
  // A NaN or negative frame time adds nothing; an infinite one is cut like a stall.
  for (double bad : {std::nan(""), -1.0}) engine.RunFrame(bad);
  EXPECT_EQ(counter->steps, 0);
  EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 0.0);
  engine.RunFrame(std::numeric_limits<double>::infinity());
  EXPECT_EQ(counter->steps, 16);
  EXPECT_TRUE(std::isfinite(clock.Time()));

  // An infinite scale is cut to the maximum, NaN refused.
  clock.SetTimeScale(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(clock.TimeScale(), Clock::kMaximumTimeScale);
  clock.SetTimeScale(std::nanf(""));
  EXPECT_FLOAT_EQ(clock.TimeScale(), Clock::kMaximumTimeScale);
  // At the maximum scale a 1/3 s frame asks for 1,666 steps: the frame runs the cap and game
  // time stops where the steps it ran end.
  counter->steps = 0;
  const double fixedBefore = clock.FixedTime(), timeBefore = clock.Time();
  engine.RunFrame(1.0 / 3.0);
  EXPECT_EQ(counter->steps, Clock::kMaximumFixedStepsPerFrame);
  EXPECT_NEAR(clock.FixedTime() - fixedBefore, Clock::kMaximumFixedStepsPerFrame * 0.02, 1e-6);
  EXPECT_NEAR(clock.Time(), clock.FixedTime(), 1e-9);
  EXPECT_NEAR(Time::DeltaTime(), clock.Time() - timeBefore, 1e-5);

  // A fixed step too short to finish a frame, or not a number, is refused.
  for (double bad : {1e-9, 0.0, -0.02, 5.0, std::nan("")}) {
    clock.SetFixedDeltaTime(bad);
    EXPECT_FLOAT_EQ(clock.FixedDeltaTime(), 0.02f) << bad;
  }
}

}  // namespace
}  // namespace wh
