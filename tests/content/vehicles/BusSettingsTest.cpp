// The bus data parser: the shipped buses within their bounds, every controller setting set per
// bus by its field name, the errors of a bus record, and the built-in bus standing in.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "content/vehicles/BusPrefabs.h"
#include "platform/core/Engine.h"
#include "support/TempDir.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

using json = nlohmann::json;
using Controller = Torv_CarControllerV3;

// Feeds hand-made JSON through the bus loader and checks both the settings that come back and the
// lines written to the log. A test takes a good record from Bus(), alters it, and hands it to
// UseBuses(), which writes the file and starts an engine on it; LoadBusSettings() and
// BusPrefabNames() then work against that engine. In the fixture tests the LogCapture is made
// after the first UseBuses() call, so a check for an empty log covers the loading and not the
// engine's start. One test goes further and builds the bus, to see the settings arrive in the
// controller.
class BusSettingsTest : public ::testing::Test {
 protected:
  // An engine reading `buses` as its buses.json.
  void UseBuses(const json& buses) {
    test::WriteFile(content_ / "buses.json", buses.dump());
    EngineOptions options;
    options.contentDir = content_.Path();
    // emplace destroys the engine already held before it makes the new one, so a test may call
    // UseBuses() again, but objects built in the earlier world must not be used afterwards.
    engine_.emplace(options);
  }
  // A record that loads without warnings: two axles of two wheels, the front one steering and the
  // rear one driving. It has no "controller" or "wheel" entry; tests add those themselves.
  static json Bus(std::string name) {
    return {{"name", std::move(name)},
            {"length", 10},
            {"width", 2.4},
            {"height", 3},
            {"mass", 9000},
            {"axles",
             {{{"z", 3}, {"track", 2}, {"steer", true}},
              {{"z", -2}, {"track", 1.8}, {"drive", true}}}}};
  }

  // Declared before the engine so that it is destroyed after it: the directory outlives the engine
  // that reads from it.
  test::TempDir content_;
  std::optional<Engine> engine_;
};

// Uses a plain engine with default options instead of the fixture, so the names and settings come
// from the real content and a newly added bus is covered too.
TEST(ShippedBuses, EveryShippedBusReadsWithoutAWarning) {
  Engine engine;
  LogCapture log;
  const std::vector<std::string> names = BusPrefabNames();
  // When the file gives no usable bus, the list holds just the built-in one, so asking for three
  // also proves that the real file was read.
  EXPECT_GE(names.size(), 3u);
  for (const std::string& name : names) {
    const BusSettings bus = LoadBusSettings(name);
    EXPECT_GE(bus.axles.size(), 2u) << name;
    EXPECT_FALSE(bus.controller.empty()) << name;
  }
  for (const LogLine& line : log.Lines()) {
    EXPECT_NE(line.level, LogLevel::Warning) << line.text;
  }
}

TEST_F(BusSettingsTest, EveryControllerSettingIsSetPerBusByItsFieldName) {
  // One setting: the key and value put into the JSON, and how to read the field back. Numbers,
  // flags and modes are all read as double so that one loop can compare them.
  struct Row {
    const char* name;
    json value;
    std::function<double(const Controller&)> read;
    double expected;
  };
  auto number = [](float Controller::*field) {
    return [field](const Controller& c) { return static_cast<double>(c.*field); };
  };
  auto flag = [](bool Controller::*field) {
    return [field](const Controller& c) { return c.*field ? 1.0 : 0.0; };
  };
  // A value must lie within its setting's bounds, or the load logs a warning and the log check
  // fails. It should also differ from the controller's default, since an equal value would pass
  // even if the setting were never applied. Mode rows give the enumerator's name in the JSON and
  // expect its number, so "Disabled" reads back as 2; reordering an enum changes these
  // expectations.
  const Row rows[] = {
      {"centerOfMassPosition", 0.3, number(&Controller::centerOfMassPosition), 0.3},
      {"centerOfMassHeightOffset", 0.7, number(&Controller::centerOfMassHeightOffset), 0.7},
      {"maxSpeedForward", 20, number(&Controller::maxSpeedForward), 20},
      {"maxSpeedReverse", 4, number(&Controller::maxSpeedReverse), 4},
      {"tireFriction", 0.9, number(&Controller::tireFriction), 0.9},
      {"rollingResistance", 0.04, number(&Controller::rollingResistance), 0.04},
      {"antiRoll", 0.6, number(&Controller::antiRoll), 0.6},
      {"maxSteerAngle", 41, number(&Controller::maxSteerAngle), 41},
      {"aeroDrag", 1.7, number(&Controller::aeroDrag), 1.7},
      {"aeroDownforce", 0.8, number(&Controller::aeroDownforce), 0.8},
      {"driveBalance", 0.1, number(&Controller::driveBalance), 0.1},
      {"brakeBalance", 0.6, number(&Controller::brakeBalance), 0.6},
      {"tireFrictionBalance", 0.45, number(&Controller::tireFrictionBalance), 0.45},
      {"aeroBalance", 0.35, number(&Controller::aeroBalance), 0.35},
      {"handlingBias", 0.65, number(&Controller::handlingBias), 0.65},
      {"maxDriveForce", 9100, number(&Controller::maxDriveForce), 9100},
      {"forceCurveShape", 0.75, number(&Controller::forceCurveShape), 0.75},
      {"maxDriveSlip", 3.5, number(&Controller::maxDriveSlip), 3.5},
      {"driveForceToMaxSlip", 4200, number(&Controller::driveForceToMaxSlip), 4200},
      {"maxBrakeForce", 9900, number(&Controller::maxBrakeForce), 9900},
      {"brakeForceToMaxSlip", 4300, number(&Controller::brakeForceToMaxSlip), 4300},
      {"maxBrakeSlip", 1.5, number(&Controller::maxBrakeSlip), 1.5},
      {"maxBrakeRatio", 0.4, number(&Controller::maxBrakeRatio), 0.4},
      {"maxHandbrakeSlip", 8, number(&Controller::maxHandbrakeSlip), 8},
      {"maxHandbrakeRatio", 0.9, number(&Controller::maxHandbrakeRatio), 0.9},
      {"tractionControlRatio", 0.7, number(&Controller::tractionControlRatio), 0.7},
      {"brakeAssistRatio", 0.8, number(&Controller::brakeAssistRatio), 0.8},
      {"steeringLimitRatio", 0.55, number(&Controller::steeringLimitRatio), 0.55},
      {"steeringAssistRatio", 0.25, number(&Controller::steeringAssistRatio), 0.25},
      {"sleepVelocity", 0.15, number(&Controller::sleepVelocity), 0.15},
      {"defaultGroundGrip", 0.95, number(&Controller::defaultGroundGrip), 0.95},
      {"defaultGroundDrag", 0.05, number(&Controller::defaultGroundDrag), 0.05},
      {"impactThreeshold", 0.7, number(&Controller::impactThreeshold), 0.7},
      {"impactInterval", 0.3, number(&Controller::impactInterval), 0.3},
      {"impactIntervalRandom", 0.2, number(&Controller::impactIntervalRandom), 0.2},
      {"impactMinSpeed", 2.5, number(&Controller::impactMinSpeed), 2.5},
      {"tractionControl", true, flag(&Controller::tractionControl), 1},
      {"brakeAssist", true, flag(&Controller::brakeAssist), 1},
      {"steeringLimit", true, flag(&Controller::steeringLimit), 1},
      {"steeringAssist", false, flag(&Controller::steeringAssist), 0},
      {"disallowRuntimeChanges", true, flag(&Controller::disallowRuntimeChanges), 1},
      {"disableSteerAngleCorrection", true, flag(&Controller::disableSteerAngleCorrection), 1},
      {"showCollisionGizmos", true, flag(&Controller::showCollisionGizmos), 1},
      {"processContacts", true, flag(&Controller::processContacts), 1},
      {"computeExtendedTireData", true, flag(&Controller::computeExtendedTireData), 1},
      {"centerOfMassMode", "Transform",
       [](const Controller& c) { return static_cast<double>(c.centerOfMassMode); }, 0},
      {"brakeMode", "Ratio", [](const Controller& c) { return static_cast<double>(c.brakeMode); },
       1},
      {"handbrakeMode", "Ratio",
       [](const Controller& c) { return static_cast<double>(c.handbrakeMode); }, 1},
      {"wheelUpdateRate", "Disabled",
       [](const Controller& c) { return static_cast<double>(c.wheelUpdateRate); }, 2},
      {"wheelPositionMode", "Fast",
       [](const Controller& c) { return static_cast<double>(c.wheelPositionMode); }, 1},
  };
  json bus = Bus("Tuned");
  bus["axles"][0]["brake"] = false;  // a wheel's own flags come from its axle
  std::set<std::string_view> named;
  for (const Row& row : rows) {
    bus["controller"][row.name] = row.value;
    named.insert(row.name);
  }
  UseBuses({{"buses", {bus}}});
  LogCapture log;
  GameObject* built = BuildBus(LoadBusSettings("Tuned"));
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  const Controller& controller = *built->GetComponent<Controller>();
  for (const Row& row : rows) {
    // Both sides are narrowed to float because a field set from 0.3 holds the nearest float, which
    // no longer equals the double 0.3 once widened.
    EXPECT_FLOAT_EQ(static_cast<float>(row.read(controller)), static_cast<float>(row.expected))
        << row.name;
  }
  // Two axles with two wheels each. This stops the test on a wrong count, before the indexing
  // below; wheels 0 and 2 stand for the first and second axle.
  ASSERT_EQ(controller.wheels.size(), 4u);
  EXPECT_TRUE(controller.wheels[0].steer && !controller.wheels[0].brake);
  // The rear axle's record has no "brake" key, so this also shows that an axle brakes unless told
  // otherwise.
  EXPECT_TRUE(controller.wheels[2].drive && controller.wheels[2].brake);
  // A setting the reader knows but this table does not would go untested.
  const std::vector<std::string_view> known = ControllerSettingNames();
  EXPECT_EQ(std::set<std::string_view>(known.begin(), known.end()), named);
}

TEST_F(BusSettingsTest, RecordFaultsAreNamedAndTheRestOfTheBusIsRead) {
  json bus = Bus("Broken");
  bus["mas"] = 9000;                  // a misspelt key
  bus["mass"] = json::array({9000});  // the wrong type
  bus["axles"][0]["steer"] = "yes";   // not a flag
  bus["axles"][0]["brake"] = false;
  bus["axles"][1] = "rear";                              // not an object
  bus["axles"].push_back({{"track", 2}});                // no "z"
  // Far beyond what a float can hold, and the expected warning still prints 1e+300, so the bounds
  // have to be checked before the value is narrowed.
  bus["controller"]["maxDriveForce"] = 1e300;            // far out of bounds
  bus["controller"]["maxDriveForse"] = 9000;             // unknown setting
  bus["controller"]["wheelUpdateRate"] = "OnSomething";  // not a mode
  UseBuses({{"buses", {bus}}});
  LogCapture log;
  const BusSettings s = LoadBusSettings("Broken");
  EXPECT_FLOAT_EQ(s.length, 10.0f);
  // A value of the wrong type leaves the default in place; the 9000 inside the array is not picked
  // out.
  EXPECT_FLOAT_EQ(s.mass, BusSettings().mass);
  // Three axles go in and one comes out: the text and the one without "z" are dropped, while a bad
  // flag costs only that flag.
  ASSERT_EQ(s.axles.size(), 1u);
  EXPECT_FLOAT_EQ(s.axles[0].z, 3.0f);
  EXPECT_FALSE(s.axles[0].steer);
  EXPECT_FALSE(s.axles[0].brake);
  // An out-of-bounds number is dropped, not clamped to 200000, so the controller keeps its own
  // default.
  EXPECT_TRUE(s.controller.empty());
  for (const char* expected : {
           "bus \"Broken\": unknown setting \"mas\" ignored",
           "bus \"Broken\": \"mass\" must be a number, found an array of 1 item",
           "bus \"Broken\" axle 0: \"steer\" must be true or false, found a text \"yes\"; using "
           "false",
           "bus \"Broken\" axle 1: expected an object of settings, found a text \"rear\"",
           "bus \"Broken\" axle 2: \"z\" is missing; the axle is skipped",
           "controller: \"maxDriveForce\" is 1e+300, outside 0..200000",
           "controller: unknown setting \"maxDriveForse\" ignored",
           "\"wheelUpdateRate\" must be one of OnFrame, OnPhysicsStep, Disabled",
       }) {
    EXPECT_TRUE(log.Contains(LogLevel::Warning, expected)) << expected;
  }
}

TEST_F(BusSettingsTest, NamesSkipUnusableRecordsAndFallBackToTheBuiltInBus) {
  json unnamed = Bus("x");
  unnamed.erase("name");
  // Of six entries only "A" and "B" survive, in file order: the others have no name, a name one
  // character over the limit of 64, a name already used, or are no object at all.
  UseBuses({{"buses", {Bus("A"), unnamed, Bus(std::string(65, 'n')), Bus("A"), 7, Bus("B")}}});
  LogCapture log;
  EXPECT_EQ(BusPrefabNames(), (std::vector<std::string>{"A", "B"}));
  // Records are counted from 0 by their place in the file, so the unnamed one is bus 1.
  EXPECT_TRUE(log.Contains("bus 1: \"name\" must be a text of 1 to 64 characters, found none"));
  EXPECT_TRUE(log.Contains("a second bus named \"A\" is skipped"));

  // A name the file lacks is the built-in bus under that name, so a stored choice still drives.
  const BusSettings missing = LoadBusSettings("Coach");
  EXPECT_EQ(missing.name, "Coach");
  EXPECT_EQ(missing.axles.size(), BusSettings::BuiltIn().axles.size());
  EXPECT_EQ(missing.controller.size(), BusSettings::BuiltIn().controller.size());
  EXPECT_TRUE(log.Contains("buses.json has no bus named \"Coach\""));

  UseBuses({{"buses", json::array()}});
  EXPECT_EQ(BusPrefabNames(), (std::vector<std::string>{"CityBus"}));
  // The engine is not restarted here, so the names must also fall back when the file disappears
  // while it runs.
  std::filesystem::remove(content_ / "buses.json");
  EXPECT_EQ(BusPrefabNames(), (std::vector<std::string>{"CityBus"}));
  EXPECT_TRUE(log.Contains("Bus settings not loaded"));
}

// A bus with no usable axle would have no wheels; it gets the built-in axles, stretched to its
// length so they stay under the body.
TEST_F(BusSettingsTest, ABusWithoutUsableAxlesGetsTheBuiltInOnesStretched) {
  json bus = Bus("Short");
  bus["length"] = 6;
  // The only axle sits at 9 on a bus 6 m long, so it cannot be under the body and is rejected.
  bus["axles"] = {{{"z", 9}, {"track", 2}}};
  UseBuses({{"buses", {bus}}});
  LogCapture log;
  const BusSettings s = LoadBusSettings("Short");
  ASSERT_EQ(s.axles.size(), 2u);
  // The positions scale by the bus's length over the built-in one's. For 6 m the factor is 0.5, so
  // 3.3 becomes 1.65 and -2.6 becomes -1.3.
  EXPECT_FLOAT_EQ(s.axles[0].z, 3.3f * 0.5f);
  EXPECT_FLOAT_EQ(s.axles[1].z, -2.6f * 0.5f);
  EXPECT_TRUE(s.axles[1].drive);
  EXPECT_TRUE(log.Contains("\"axles\" gives no usable axle; using the built-in bus's axles"));
}

// Springs and dampers each within their own bounds can still be far too stiff for a light bus,
// which then bounces off the ground, or too soft for a heavy one, which then sits on its body;
// they are limited by the weight on each wheel.
TEST_F(BusSettingsTest, ASuspensionTooStiffForTheWeightOnAWheelIsLimited) {
  json light = Bus("Light");
  light["mass"] = 1600;  // 400 kg on each of four wheels
  light["wheel"] = {{"spring", 2000000}, {"damper", 30000}};
  json heavy = Bus("Heavy");
  heavy["mass"] = 20000;
  heavy["wheel"] = {{"spring", 2000000}, {"damper", 30000}};
  json soft = Bus("Soft");
  soft["mass"] = 20000;  // 5 t on each wheel, and 0.25 m of travel
  soft["wheel"] = {{"spring", 20000}, {"suspensionDistance", 0.25}};
  UseBuses({{"buses", {light, heavy, soft}}});
  LogCapture log;
  const BusSettings l = LoadBusSettings("Light");
  // The ceiling is 1000 per kg on the wheel: 400 kg allows 400000, so 2000000 is cut. The damper's
  // ceiling is 80 per kg, here 32000, so 30000 passes unchanged.
  EXPECT_FLOAT_EQ(l.spring, 400.0f * 1000.0f);
  EXPECT_FLOAT_EQ(l.damper, 30000.0f);
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "bus \"Light\" wheel: \"spring\" is 2000000, more than"));
  // The floor is the stiffness at which the wheel's load uses half the travel: 5000 kg weighs
  // 49050 N, and 392400 carries that at 0.125 m of 0.25 m. The 20000 asked for would need about
  // 2.45 m.
  EXPECT_FLOAT_EQ(LoadBusSettings("Soft").spring, 2.0f * 5000.0f * 9.81f / 0.25f);
  light["wheel"] = {{"damper", 60000}};
  UseBuses({{"buses", {light, heavy}}});
  EXPECT_FLOAT_EQ(LoadBusSettings("Light").damper, 400.0f * 80.0f);

  // Drops the warnings from the other buses, so the empty log below speaks for "Heavy" alone. With
  // 5000 kg on a wheel its ceilings are 5000000 and 400000, well above the values given.
  log.Clear();
  const BusSettings h = LoadBusSettings("Heavy");
  EXPECT_FLOAT_EQ(h.spring, 2000000.0f);
  EXPECT_FLOAT_EQ(h.damper, 30000.0f);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace wh
