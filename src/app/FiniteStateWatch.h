// A guard for long unattended runs: after every frame, every simulated body's pose and velocity
// must be finite numbers within reach of the world, and so must every active object's pose,
// looked at in a sweep of a few thousand objects a frame (a city of 22,000 in six frames: all of
// them every frame would slow a run to half its speed). The first that is not is reported with
// its object's name, the value and the frame, and the game is asked to quit, so that the run
// ends at the fault rather than minutes later in a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/core/EngineSystem.h"

namespace wh {

class Engine;
class GameObject;
struct Quaternion;
struct Vector3;

class FiniteStateWatch : public EngineSystem {
 public:
  // The process's exit code after a violation: no other outcome of a run uses it.
  static constexpr int kExitCode = 3;
  // Nothing of ours goes farther than this from the origin (metres); the worlds are a few km.
  static constexpr float kMaxDistance = 100000.0f;
  // Objects whose pose is looked at per frame; a smaller world is looked at whole every frame.
  static constexpr size_t kTransformsPerFrame = 4096;

  FiniteStateWatch(Engine& engine, std::ostream& report);

  // After everything else at the end of the frame.
  int Order() const override { return 10000; }
  void EndFrame() override;

  // Checks every object and body now; false (and one report) at the first violation.
  bool Check();
  bool Violated() const { return violated_; }
  // The report line of the violation ("" while there is none).
  const std::string& Violation() const { return violation_; }

 private:
  bool CheckObject(const GameObject& object);
  bool CheckPoint(const GameObject& object, const char* what, const Vector3& value, bool bounded);
  bool CheckRotation(const GameObject& object, const char* what, const Quaternion& value);
  void Report(const GameObject& object, const char* what, const std::string& value);

  Engine& engine_;
  std::ostream& report_;
  size_t next_ = 0;  // where the sweep of the objects goes on
  bool violated_ = false;
  std::string violation_;
};

}  // namespace wh
