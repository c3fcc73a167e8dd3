// A backend that hooks into the frame loop: physics, audio, drawing. The engine owns them and
// calls them in ascending Order() at each point of the frame.
#pragma once

namespace wh {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int Order() const { return 0; }
  // First thing in a frame, right after input is latched: route pointer and device input.
  virtual void BeginFrame() {}
  // After the behaviours' fixed step: advance the simulation by dt seconds.
  virtual void FixedStep(float dt) { (void)dt; }
  // After every system's FixedStep: deliver contact and trigger callbacks.
  virtual void AfterFixedStep() {}
  // After the late updates: follow objects (audio positions), interpolate visual poses.
  virtual void LateFrame() {}
  // Draw the frame (absent in headless runs).
  virtual void Draw() {}
  // After deferred destruction at the very end of the frame.
  virtual void EndFrame() {}
};

}  // namespace wh
