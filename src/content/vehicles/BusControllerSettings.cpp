// The table of the controller's settings with their bounds, and their reading and applying.
#include "content/vehicles/BusControllerSettings.h"

#include "platform/core/SettingsReader.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

using Controller = Torv_CarControllerV3;

// Bounds wide enough for any bus a modder might build, narrow enough that no value in them
// turns the physics to nonsense: shares and blends are 0..1, forces are per wheel in newtons,
// speeds and slips in m/s, angles in degrees, times in seconds.
constexpr FloatSetting<Controller> kNumbers[] = {
    {"centerOfMassPosition", &Controller::centerOfMassPosition, {0.0, 1.0}},
    {"centerOfMassHeightOffset", &Controller::centerOfMassHeightOffset, {-3.0, 3.0}},
    {"maxSpeedForward", &Controller::maxSpeedForward, {0.0, 100.0}},
    {"maxSpeedReverse", &Controller::maxSpeedReverse, {0.0, 50.0}},
    {"tireFriction", &Controller::tireFriction, {0.05, 2.0}},
    {"rollingResistance", &Controller::rollingResistance, {0.0, 1.0}},
    {"antiRoll", &Controller::antiRoll, {0.0, 1.0}},
    {"maxSteerAngle", &Controller::maxSteerAngle, {0.0, 75.0}},
    {"aeroDrag", &Controller::aeroDrag, {0.0, 20.0}},
    {"aeroDownforce", &Controller::aeroDownforce, {0.0, 20.0}},
    {"driveBalance", &Controller::driveBalance, {0.0, 1.0}},
    {"brakeBalance", &Controller::brakeBalance, {0.0, 1.0}},
    {"tireFrictionBalance", &Controller::tireFrictionBalance, {0.0, 1.0}},
    {"aeroBalance", &Controller::aeroBalance, {0.0, 1.0}},
    {"handlingBias", &Controller::handlingBias, {0.0, 1.0}},
    {"maxDriveForce", &Controller::maxDriveForce, {0.0, 200000.0}},
    {"forceCurveShape", &Controller::forceCurveShape, {0.0, 1.0}},
    {"maxDriveSlip", &Controller::maxDriveSlip, {0.0, 50.0}},
    {"driveForceToMaxSlip", &Controller::driveForceToMaxSlip, {1.0, 1000000.0}},
    {"maxBrakeForce", &Controller::maxBrakeForce, {0.0, 200000.0}},
    {"brakeForceToMaxSlip", &Controller::brakeForceToMaxSlip, {1.0, 1000000.0}},
    {"maxBrakeSlip", &Controller::maxBrakeSlip, {0.0, 50.0}},
    {"maxBrakeRatio", &Controller::maxBrakeRatio, {0.0, 1.0}},
    {"maxHandbrakeSlip", &Controller::maxHandbrakeSlip, {0.0, 50.0}},
    {"maxHandbrakeRatio", &Controller::maxHandbrakeRatio, {0.0, 1.0}},
    {"tractionControlRatio", &Controller::tractionControlRatio, {0.0, 1.0}},
    {"brakeAssistRatio", &Controller::brakeAssistRatio, {0.0, 1.0}},
    {"steeringLimitRatio", &Controller::steeringLimitRatio, {0.0, 10.0}},
    {"steeringAssistRatio", &Controller::steeringAssistRatio, {0.0, 2.0}},
    {"sleepVelocity", &Controller::sleepVelocity, {0.0, 5.0}},
    {"defaultGroundGrip", &Controller::defaultGroundGrip, {0.0, 5.0}},
    {"defaultGroundDrag", &Controller::defaultGroundDrag, {0.0, 5.0}},
    {"impactThreeshold", &Controller::impactThreeshold, {0.0, 50.0}},
    {"impactInterval", &Controller::impactInterval, {0.0, 10.0}},
    {"impactIntervalRandom", &Controller::impactIntervalRandom, {0.0, 1.0}},
    {"impactMinSpeed", &Controller::impactMinSpeed, {0.0, 100.0}},
};

// Flags need no bounds, so a row is just the name and the field. A name may stand in only one of
// the three tables, because ApplyControllerSettings tries every row of each and would write both
// fields.
constexpr FlagSetting<Controller> kFlags[] = {
    {"tractionControl", &Controller::tractionControl},
    {"brakeAssist", &Controller::brakeAssist},
    {"steeringLimit", &Controller::steeringLimit},
    {"steeringAssist", &Controller::steeringAssist},
    {"disallowRuntimeChanges", &Controller::disallowRuntimeChanges},
    {"disableSteerAngleCorrection", &Controller::disableSteerAngleCorrection},
    {"showCollisionGizmos", &Controller::showCollisionGizmos},
    {"processContacts", &Controller::processContacts},
    {"computeExtendedTireData", &Controller::computeExtendedTireData},
};

// The modes by the names of their enumerations' values, which are the values' indices.
constexpr std::string_view kCenterOfMassModes[] = {"Transform", "Parametric"};
// Shared by the foot brake's and the handbrake's rows, so a change here alters what both accept.
constexpr std::string_view kBrakeModes[] = {"Slip", "Ratio"};
constexpr std::string_view kUpdateRates[] = {"OnFrame", "OnPhysicsStep", "Disabled"};
constexpr std::string_view kPositionModes[] = {"Accurate", "Fast"};

// A setting chosen by word. The mode fields have different enumeration types, so no single member
// pointer type fits them as in the other two tables; each row carries a captureless lambda that
// casts the index to its own enumeration.
struct ModeSetting {
  std::string_view name;
  // Order is meaning: "Disabled" is third among the update rates, is read as 2 and is cast to the
  // enumeration's value 2. Reordering a list without its enumeration would silently select another
  // mode.
  std::span<const std::string_view> values;
  void (*set)(Controller&, int);
};

// The casts check no range, so a setter must be given an index into its own row's values.
constexpr ModeSetting kModes[] = {
    {"centerOfMassMode", kCenterOfMassModes,
     [](Controller& c, int v) {
       c.centerOfMassMode = static_cast<Controller::CenterOfMassMode>(v);
     }},
    {"brakeMode", kBrakeModes,
     [](Controller& c, int v) { c.brakeMode = static_cast<Controller::BrakeMode>(v); }},
    {"handbrakeMode", kBrakeModes,
     [](Controller& c, int v) { c.handbrakeMode = static_cast<Controller::BrakeMode>(v); }},
    {"wheelUpdateRate", kUpdateRates,
     [](Controller& c, int v) { c.wheelUpdateRate = static_cast<Controller::UpdateRate>(v); }},
    {"wheelPositionMode", kPositionModes,
     [](Controller& c, int v) { c.wheelPositionMode = static_cast<Controller::PositionMode>(v); }},
};

// Handed to the reader with every setting. A setting that is not accepted yields no entry, so
// applying leaves that field as it was.
constexpr std::string_view kKept = "the controller's default";

}  // namespace

// Built from the same tables that drive reading and applying, so a new row becomes a known name
// without a change here. The views point at string literals and outlive the returned vector.
std::vector<std::string_view> ControllerSettingNames() {
  std::vector<std::string_view> names;
  for (const auto& row : kNumbers) names.push_back(row.name);
  for (const auto& row : kFlags) names.push_back(row.name);
  for (const auto& row : kModes) names.push_back(row.name);
  return names;
}

// Walks the tables, not the record, so the result follows table order (numbers, flags, modes) with
// at most one entry per row. All three kinds are carried as a double, which
// ApplyControllerSettings turns back into the field's type.
std::vector<ControllerSetting> ReadControllerSettings(SettingsReader& reader) {
  std::vector<ControllerSetting> settings;
  for (const auto& row : kNumbers) {
    // Only a placeholder: the entry is added when the reader returns true, so a setting left out
    // never turns into a zero.
    float value = 0.0f;
    if (reader.Number(row.name, value, row.bounds, kKept)) settings.push_back({row.name, value});
  }
  for (const auto& row : kFlags) {
    bool value = false;
    if (reader.Flag(row.name, value, kKept)) settings.push_back({row.name, value ? 1.0 : 0.0});
  }
  for (const auto& row : kModes) {
    // No list has index -1, so the starting value cannot pass for a choice.
    int value = -1;
    if (reader.Choice(row.name, value, row.values, kKept)) {
      settings.push_back({row.name, static_cast<double>(value)});
    }
  }
  // Needs the names of all three tables at once; with a single table's names, the valid keys of
  // the other two would count as unknown.
  reader.WarnUnknownKeys(ControllerSettingNames());
  return settings;
}

// Looks each setting up by name in every table. A name found in none changes nothing, a repeated
// name leaves the last value standing, and an empty span leaves the controller untouched. Bounds
// are not checked again here, so values are expected to come from ReadControllerSettings.
void ApplyControllerSettings(std::span<const ControllerSetting> settings,
                             Torv_CarControllerV3& controller) {
  for (const ControllerSetting& setting : settings) {
    for (const auto& row : kNumbers) {
      // The names are compared by their characters, so a setting need not point into this table.
      // Numbers were floats before they were widened, so narrowing them gives back the same value.
      if (row.name == setting.name) controller.*row.field = static_cast<float>(setting.value);
    }
    for (const auto& row : kFlags) {
      if (row.name == setting.name) controller.*row.field = setting.value != 0.0;
    }
    for (const auto& row : kModes) {
      // Modes arrive as whole numbers, so the cast loses nothing: "Fast" travels as 1.0 and is set
      // as 1.
      if (row.name == setting.name) row.set(controller, static_cast<int>(setting.value));
    }
  }
}

}  // namespace wh
