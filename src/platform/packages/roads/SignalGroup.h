// Traffic lights of one junction: timed phases, each giving green to some incoming lanes, with
// an amber end and a short all-red clearance between phases.
#pragma once

#include <vector>

namespace wh {

enum class SignalLight { Off, Red, Amber, Green };

struct SignalPhase {
  float seconds = 10.0f;        // green time
  std::vector<int> greenLanes;  // incoming road lanes that may go
};

class SignalGroup {
 public:
  static constexpr float kAmberSeconds = 2.5f;
  static constexpr float kAllRedSeconds = 1.5f;

  int junction = -1;
  std::vector<SignalPhase> phases;

  // Lights run only while switched on; a dark signal leaves the junction to its give-way rules.
  void SetRunning(bool running) { running_ = running; }
  bool Running() const { return running_ && !phases.empty(); }
  void Advance(float dt);
  void Reset() {
    phase_ = 0;
    elapsed_ = 0.0f;
  }
  SignalLight LightFor(int lane) const;
  int Phase() const { return phase_; }
  float CycleSeconds() const;

 private:
  int phase_ = 0;
  float elapsed_ = 0.0f;
  bool running_ = true;
};

}  // namespace wh
