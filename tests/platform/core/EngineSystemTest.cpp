// Systems run at their points of the frame in order, and one made during a walk joins after it.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace wh {
namespace {

struct Late : EngineSystem {
  int order = 5;
  int steps = 0;
  int Order() const override { return order; }
  void FixedStep(float) override { ++steps; }
};

struct Spawner : EngineSystem {
  std::vector<std::string>* log;
  explicit Spawner(std::vector<std::string>* l) : log(l) {}
  void FixedStep(float) override {
    log->push_back("spawner");
    // Lazily made from inside the walk, as a facade would.
    if (!Engine::Current().GetSystem<Late>()) Engine::Current().AddSystem(std::make_unique<Late>());
    if (Late* late = Engine::Current().GetSystem<Late>())
      log->push_back(fmt::format("late has {}", late->steps));
  }
};

TEST(EngineSystem, ASystemAddedDuringAWalkIsFoundAtOnceAndRunsFromTheNextWalk) {
  Engine engine;
  std::vector<std::string> log;
  engine.AddSystem(std::make_unique<Spawner>(&log));
  engine.RunFrame(0.02);
  engine.RunFrame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"spawner", "late has 0", "spawner", "late has 0"}));
  engine.RunFrame(0.02);
  EXPECT_EQ(engine.GetSystem<Late>()->steps, 2);
}

}  // namespace
}  // namespace wh
