// The bus controller's tunable settings as buses.json names them (the controller's own field
// names), each with the bounds of what it means; a bus sets any of them and the others keep the
// controller's defaults.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace wh {

class SettingsReader;
class Torv_CarControllerV3;

// One checked setting: the field's name and its value (a flag as 0 or 1, a mode as the value of
// its enumeration).
struct ControllerSetting {
  std::string_view name;  // points into the table of settings, which lives for the program
  double value = 0.0;
};

// The settings of the controller record `reader` reads; unknown, mistyped and out-of-bounds
// ones are logged and left out.
std::vector<ControllerSetting> ReadControllerSettings(SettingsReader& reader);

// Writes each setting into `controller`'s field of that name.
void ApplyControllerSettings(std::span<const ControllerSetting> settings,
                             Torv_CarControllerV3& controller);

// Every name that buses.json may set in a bus's "controller".
std::vector<std::string_view> ControllerSettingNames();

}  // namespace wh
