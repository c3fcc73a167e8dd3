// Waiting routines: game-time and real-time waits, the time scale, and stopping.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace wh {
namespace {

// Offers one routine per kind of wait, each leaving a trace in a counter or flag that the tests
// read between frames. The looping ones never finish by themselves, so they run until they are
// stopped or their owner goes.
class Waiter : public Behaviour {
 public:
  int gameWakes = 0;
  int realWakes = 0;
  int frames = 0;
  bool conditionMet = false;
  bool flag = false;

  Routine GameSeconds(double s) {
    while (true) {
      co_await WaitForSeconds(s);
      ++gameWakes;
    }
  }
  Routine RealSeconds(double s) {
    while (true) {
      co_await WaitForSecondsRealtime(s);
      ++realWakes;
    }
  }
  Routine EveryFrame() {
    while (true) {
      // Counts before waiting, so the first count is made as soon as the routine starts.
      ++frames;
      co_await NextFrame();
    }
  }
  Routine UntilFlag() {
    // The condition reads a member through this, so the component must outlive the wait.
    co_await WaitUntil([this] { return flag; });
    conditionMet = true;
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Declared before waiter, so that the engine already exists when the initialiser below creates a
  // game object.
  Engine engine;
  Waiter* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
};

TEST_F(RoutineTest, BodyRunsAtOnceThenOncePerFrame) {
  waiter->StartRoutine(waiter->EveryFrame());
  EXPECT_EQ(waiter->frames, 1);
  engine.RunFrames(3);
  // One run at the start plus one for each of the three frames.
  EXPECT_EQ(waiter->frames, 4);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealTimeWaits) {
  waiter->StartRoutine(waiter->GameSeconds(1.0));
  waiter->StartRoutine(waiter->RealSeconds(1.0));
  // The extra 0.05 s keeps the second wake clear of frame rounding: waits of 1 s end near 1 and 2.
  engine.RunFor(2.05);
  EXPECT_EQ(waiter->gameWakes, 2);
  EXPECT_EQ(waiter->realWakes, 2);

  Time::SetTimeScale(0.0f);
  engine.RunFor(3.0);
  EXPECT_EQ(waiter->gameWakes, 2);
  // Real time stands at about 5.05 s, giving five wakes, while game time has stayed at about 2.05
  // s.
  EXPECT_EQ(waiter->realWakes, 5);

  Time::SetTimeScale(1.0f);
  // Game time goes on from where it froze, to about 3.05 s, and the wait that was under way ends
  // for the third wake.
  engine.RunFor(1.0);
  EXPECT_EQ(waiter->gameWakes, 3);
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameTheConditionHolds) {
  waiter->StartRoutine(waiter->UntilFlag());
  engine.RunFrames(5);
  EXPECT_FALSE(waiter->conditionMet);
  waiter->flag = true;
  engine.RunFrame();
  EXPECT_TRUE(waiter->conditionMet);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGoodAndFiresDisable) {
  struct Counter : Waiter {
    int disables = 0;
    void OnDisable() override { ++disables; }
  };
  auto* counter = GameObject::Create("c")->AddComponent<Counter>();
  RoutineHandle h = counter->StartRoutine(counter->EveryFrame());
  engine.RunFrames(2);
  counter->gameObject->SetActive(false);
  EXPECT_EQ(counter->disables, 1);
  EXPECT_FALSE(counter->IsRoutineRunning(h));
  // Taken after deactivation, so any later run would raise the count above it.
  int framesAtStop = counter->frames;
  counter->gameObject->SetActive(true);
  engine.RunFrames(3);
  EXPECT_EQ(counter->frames, framesAtStop);  // reactivation does not bring it back
}

TEST_F(RoutineTest, RestartStopsThePreviousRunAndInvokeCanBeCancelled) {
  RoutineHandle handle;
  // The handle is still empty here, so the first restart has nothing to stop and simply starts the
  // routine.
  waiter->RestartRoutine(handle, waiter->EveryFrame());
  // Copied because the next restart overwrites handle with the new run.
  RoutineHandle first = handle;
  waiter->RestartRoutine(handle, waiter->EveryFrame());
  EXPECT_FALSE(waiter->IsRoutineRunning(first));
  EXPECT_TRUE(waiter->IsRoutineRunning(handle));
  EXPECT_EQ(engine.Routines().RunningCount(), 1u);

  int calls = 0;
  RoutineHandle kept = waiter->Invoke([&] { ++calls; }, 0.5);
  // Adding 100 tells the two calls apart: if the cancelled one ran as well, the total would be
  // 101.
  RoutineHandle cancelled = waiter->Invoke([&] { calls += 100; }, 0.5);
  waiter->CancelInvoke(cancelled);
  // Cancelling also empties the handle passed in.
  EXPECT_FALSE(cancelled);
  engine.RunFor(0.6);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(waiter->IsRoutineRunning(kept));
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndDestroyingTheOwnerEndsItsRoutines) {
  struct SelfStopper : Behaviour {
    RoutineHandle own;
    int runs = 0;
    Routine Body() {
      while (true) {
        // The first run happens inside StartRoutine, before own is assigned, so the stop has to
        // wait for a later run. After it the body still reaches the wait below but is not resumed,
        // which leaves runs at 3.
        if (++runs == 3) StopRoutine(own);
        co_await NextFrame();
      }
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<SelfStopper>();
  s->own = s->StartRoutine(s->Body());
  engine.RunFrames(10);
  EXPECT_EQ(s->runs, 3);

  waiter->StartRoutine(waiter->EveryFrame());
  engine.Destroy(waiter->gameObject);
  // The count is read after a frame has passed since the destroy request. Zero also covers the
  // routine that stopped itself above.
  engine.RunFrame();
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace wh
