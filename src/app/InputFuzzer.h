// Seeded random play mixed into a bot's run, to shake out faults a tidy run never meets: the
// level's buttons pressed through the pointer path, the game's keys, pause and resume, camera
// changes, level restarts and trips to the menu and back in, some repeated in quick bursts.
// Each event is logged on one line; the same seed on the same run repeats them exactly.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "state/MainMenuManager.h"

namespace wh {

class Engine;
class GameObject;
class GamePlayManager;

class InputFuzzer : public EngineSystem {
 public:
  struct Options {
    uint64_t seed = 0;
    // Unscaled seconds between two events (a burst's repeats come on top).
    double minGap = 0.5;
    double maxGap = 3.0;
    // Restarts and trips to the menu per run: the level starts over each time, so a bot
    // must still be able to finish within its limit.
    int maxRestarts = 2;
    // Trips to the menu and back in. Off when someone else moves between levels (the bots'
    // tour): the fuzzer then never leaves a level, nor loads one.
    bool leavesForMenu = true;
  };
  enum class Kind { Press, Key, Pause, Camera, Restart, Menu };

  InputFuzzer(Engine& engine, Options options, std::ostream& log);

  // Before the interface routes this frame's pointers; what is pushed here acts next frame.
  int Order() const override { return -1000; }
  void BeginFrame() override;

 private:
  struct Action {
    Kind kind = Kind::Key;
    Key key = Key::None;
    int holdFrames = 1;
    Ref<GameObject> button;
  };
  struct Burst {
    Action action;
    int left = 0;
    int gapFrames = 1;
    int64_t nextFrame = 0;
  };
  struct HeldKey {
    Key key = Key::None;
    int64_t releaseFrame = 0;
  };

  // False while no level is in play; brings the level back after a trip to the menu.
  bool KeepLevelInPlay(double now);
  void ReleaseDue(int64_t frame);
  void StartEvent();
  bool Choose(Kind kind, Action& action);
  void Fire(const Action& action);
  bool PickButton(Action& action);
  void CollectButtons();
  void Hold(Key key, int frames);
  void Log(const std::string& what);
  bool RestartsLeft() const { return entries_ - 1 < options_.maxRestarts; }
  bool SelectionChanged() const;
  void KeepSelection();

  Engine& engine_;
  Options options_;
  std::ostream& log_;
  Rng rng_;
  double nextAt_ = 0.0;
  double resumeAt_ = -1.0;
  double reenterAt_ = -1.0;
  Burst burst_;
  std::array<HeldKey, 8> held_{};
  bool pointerDown_ = false;
  int64_t pointerFreeFrom_ = 0;
  Vector2 pointerAt_;
  Ref<GamePlayManager> level_;
  int entries_ = 0;
  std::vector<GameObject*> buttons_;
  // The level as it was chosen, put back before entering it again from the menu; another
  // choice is another level, with restarts of its own.
  UiModeSelection::Modes mode_;
  int levelNo_;
  UiWeatherSelection::Weather weather_;
  UiWeatherSelection::DayNightCycle cycle_;
};

}  // namespace wh
