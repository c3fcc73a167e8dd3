// Where a hand on the bus's controls is reported: each call a driver makes on the driving panel
// or hands to the vehicle input passes here first, so that a recorder can write it down and a
// replay can make the same call at the same moment of the same frame.
#pragma once

#include <cstdint>
#include <string_view>

namespace wh {

// One call on the controls. `name` is one of the names below; what the numbers mean depends on
// it. Reported names are literals, which a recorder may keep.
struct ControlAction {
  std::string_view name;
  float a = 0.0f;
  float b = 0.0f;
  int32_t c = 0;
};

class ControlTape {
 public:
  // "drive": the automatic driver's steer (a), throttle (b) and hand-over flag (c).
  static constexpr std::string_view kDrive = "drive";
  // "brake": the automatic driver's brake (a).
  static constexpr std::string_view kBrake = "brake";
  // "press.<control>": a panel pedal or button held (a = 1) or let go (a = 0).
  // "gear": the gear selector set to a.
  static constexpr std::string_view kGear = "gear";
  // "wheel.down", "wheel.drag", "wheel.up": a finger on the steering wheel at (a, b), id c.
  static constexpr std::string_view kWheelDown = "wheel.down";
  static constexpr std::string_view kWheelDrag = "wheel.drag";
  static constexpr std::string_view kWheelUp = "wheel.up";
  // The panel's buttons; "button.controls-to" and "button.indicator" take c.
  static constexpr std::string_view kNextControls = "button.controls";
  static constexpr std::string_view kControlsTo = "button.controls-to";
  static constexpr std::string_view kIndicator = "button.indicator";
  static constexpr std::string_view kDoor = "button.door";
  static constexpr std::string_view kCamera = "button.camera";
  static constexpr std::string_view kCameraReset = "button.camera-reset";
  static constexpr std::string_view kVehicleReset = "button.reset";

  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnControl(const ControlAction& action) = 0;
  };
  // At most one listens (a recorder); null stops listening.
  static void SetListener(Listener* listener) { listener_ = listener; }
  static bool Listening() { return listener_ != nullptr; }

  // Held for the length of a reported call: the call is reported unless it is made from inside
  // another reported one (the outer call's effects include it, and a replay makes the outer one).
  class Report {
   public:
    explicit Report(const ControlAction& action);
    ~Report() { --depth_; }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
  };

  // Makes the call an action reports, on the running level's bus and panel. False when its
  // name is unknown or what it acts on is not there.
  static bool Perform(const ControlAction& action);
  // A name that some call reports.
  static bool IsKnown(std::string_view name);

 private:
  static inline Listener* listener_ = nullptr;
  static inline int depth_ = 0;
};

}  // namespace wh
