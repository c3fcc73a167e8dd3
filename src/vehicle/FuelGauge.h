// Where the bus's throttle use goes: the driving display of a level installs itself here, and the
// vehicle input hands it each step's fuel. With none installed (menus, free roaming scenes
// without the display) no fuel is used.
#pragma once

namespace wh {

class FuelGauge {
 public:
  static FuelGauge* Instance() { return instance_; }
  static void Install(FuelGauge* gauge) { instance_ = gauge; }
  // Removes `gauge` only if it is still the one installed.
  static void Uninstall(FuelGauge* gauge) {
    if (instance_ == gauge) instance_ = nullptr;
  }

  // Adds `amount` to the tank's fill (negative to use fuel).
  virtual void UpdateFuelBar(float amount) = 0;

 protected:
  ~FuelGauge() = default;

 private:
  static inline FuelGauge* instance_ = nullptr;
};

}  // namespace wh
