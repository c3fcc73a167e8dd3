// What the driving panel's door button asks of the stop the bus stands at: the pick-and-drop
// levels' stop manager installs itself here; without one (free drive, parking) a press does
// nothing.
#pragma once

namespace wh {

class BusDoorCycle {
 public:
  static BusDoorCycle* Instance() { return instance_; }
  static void Install(BusDoorCycle* cycle) { instance_ = cycle; }
  // Removes `cycle` only if it is still the one installed.
  static void Uninstall(BusDoorCycle* cycle) {
    if (instance_ == cycle) instance_ = nullptr;
  }

  // Opens the door when it is closed, closes it when it is open.
  virtual void DoorBtnPressed() = 0;

 protected:
  ~BusDoorCycle() = default;

 private:
  static inline BusDoorCycle* instance_ = nullptr;
};

}  // namespace wh
