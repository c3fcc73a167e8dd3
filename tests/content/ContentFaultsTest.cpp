// Faults a careless modder or a broken download puts into each content file: whatever the
// fault, a warning names the file and the field, the field keeps its default, and nothing
// throws or crashes.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "camera/LayValDriving.h"
#include "content/camera/CameraRig.h"
#include "content/vehicles/BusPrefabs.h"
#include "platform/core/Engine.h"
#include "support/TempDir.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_Settings.h"

namespace wh {
namespace {

using json = nlohmann::json;

// Small fixtures whose values differ from every default, so a kept default shows.
json SettingsFixture() {
  return {{"UIButtonSensitivity", 4}, {"UIButtonGravity", 6}, {"gyroSensitivity", 1}};
}
json LayersFixture() {
  return {{"layers", {{"Human", 90}, {"Prop", 200}}}};
}
json BusesFixture() {
  return {
      {"buses",
       {{{"name", "CityBus"},
         {"length", 10},
         {"width", 2.4},
         {"height", 3},
         {"mass", 9000},
         {"wheel", {{"radius", 0.45}, {"spring", 300000}}},
         {"axles",
          {{{"z", 3}, {"track", 2}, {"steer", true}},
           {{"z", -2}, {"track", 1.8}, {"drive", true}, {"handbrake", true}}}},
         {"controller", {{"antiRoll", 0.6}, {"maxDriveForce", 9000}, {"brakeMode", "Ratio"}}}}}}};
}

// The document with the value at `pointer` replaced by raw text (which JSON values cannot
// hold: overlong numbers, deep nesting).
std::string WithRaw(json doc, const char* pointer, const std::string& raw) {
  // The marker goes in as an ordinary string, because the json type has to hold something that
  // dump() can write out.
  doc[json::json_pointer(pointer)] = "@RAW@";
  std::string text = doc.dump();
  // The 7 characters are the marker with both its quotes, so the raw text lands as a bare token:
  // {"UIButtonGravity":"@RAW@"} becomes {"UIButtonGravity":1e400}.
  text.replace(text.find("\"@RAW@\""), 7, raw);
  return text;
}
std::string With(json doc, const char* pointer, json value) {
  // doc is a copy, so one fixture serves many rows, each with a single change.
  doc[json::json_pointer(pointer)] = std::move(value);
  return doc.dump();
}
std::string Truncated(const json& doc) {
  std::string text = doc.dump();
  // Half of the settings fixture is 32 of its 65 characters: {"UIButtonGravity":6,"UIButtonSe. The
  // gravity of 6 is still whole, yet the table expects 5, so a file that doesn't parse must be
  // dropped entirely rather than read up to the cut.
  return text.substr(0, text.size() / 2);
}

constexpr const char* kSettingsFile = "resources/Torv Assets/Torv_Settings.json";
constexpr const char* kLayersFile = "camera/driving-layers.json";
constexpr const char* kBusesFile = "buses.json";

// The probes take no arguments: the content folder reaches them through the Engine built just
// before the call. Each returns a double so that numbers, counts and modes fit one table.
double Gravity() {
  return Torv_Settings::Gravity(Torv_Settings::Instance());
}
double Sensitivity() {
  return Torv_Settings::Sensitivity(Torv_Settings::Instance());
}
// The "Human" layer's distance, kFarClip when it keeps the far clip plane.
constexpr double kFarClip = 1000.0;
double HumanDistance() {
  const LayValDriving::LayInfo& info = BuildDrivingCamLayers()->LayInfoArray[9];
  // A layer left at its default carries a flag rather than a distance, so the flag is turned into
  // 1000. An accepted fixture entry would show as 90, a refused one as 1000.
  return info.UseDefaultCullDistance ? kFarClip : info.CullDistance;
}
double BusMass() {
  return LoadBusSettings("CityBus").mass;
}
double WheelRadius() {
  return LoadBusSettings("CityBus").wheelRadius;
}
double Spring() {
  return LoadBusSettings("CityBus").spring;
}
double AxleCount() {
  // One axle at z -30 is dropped by itself, leaving one of the fixture's two, while an empty list
  // falls back to the built-in bus's two.
  return static_cast<double>(LoadBusSettings("CityBus").axles.size());
}
// A controller field, read off a bus built from the file.
double Controller(float Torv_CarControllerV3::*field) {
  // The controller's values are checked on the finished component, so the row covers both the
  // loading of the file and the copying of its values onto the bus.
  GameObject* bus = BuildBus(LoadBusSettings("CityBus"));
  return bus->GetComponent<Torv_CarControllerV3>()->*field;
}
double AntiRoll() {
  // Two rows expect different defaults here. A value that is too large keeps the controller's own
  // 0.2, while deep nesting counts as a fault of the whole file and gives the built-in bus's 0.5.
  return Controller(&Torv_CarControllerV3::antiRoll);
}
double DriveForce() {
  return Controller(&Torv_CarControllerV3::maxDriveForce);
}
double BrakeMode() {
  // The mode isn't a float, so Controller's member pointer can't reach it; the cast turns it into
  // a number the table can hold.
  GameObject* bus = BuildBus(LoadBusSettings("CityBus"));
  return static_cast<double>(bus->GetComponent<Torv_CarControllerV3>()->brakeMode);
}

// One row of the table: the complete text of one broken file, what the warning must mention, and
// the value that must survive. A new fault needs only a new row, as long as its fixture value
// differs from the kept one; otherwise an accepted bad value would go unnoticed.
struct Fault {
  const char* what;
  const char* file;
  std::string text;
  // The quotes are part of the search text, so "z" can't match a stray letter in the message.
  // Where the whole file is at fault this is the file name, and the search for the field then adds
  // nothing to the search for the file.
  const char* field;  // as the warning quotes it
  std::function<double()> probe;
  double kept;  // the default the probe must see
};

TEST(ContentFaults, EachFaultIsNamedAndKeepsTheDefault) {
  // The brackets balance, so this is well-formed JSON whose only fault is its depth of 60000.
  const std::string deep = std::string(60000, '[') + std::string(60000, ']');
  const json settings = SettingsFixture();
  const json layers = LayersFixture();
  const json buses = BusesFixture();
  // Several rows hold numbers that parse perfectly well, such as a radius of 1e30 or a mass of
  // 1e8, so the loaders must check ranges and not just types. In the row with the misnamed bus the
  // kept 12500 shows that the fixture's 9000 was never matched to CityBus.
  const Fault faults[] = {
      // The settings asset: a file fault leaves the class defaults.
      {"truncated", kSettingsFile, Truncated(settings), "Torv_Settings.json", Gravity, 5.0},
      {"wrong type", kSettingsFile, With(settings, "/UIButtonGravity", "fast"),
       "\"UIButtonGravity\"", Gravity, 5.0},
      {"negative", kSettingsFile, With(settings, "/UIButtonSensitivity", -3),
       "\"UIButtonSensitivity\"", Sensitivity, 3.0},
      {"zero", kSettingsFile, With(settings, "/UIButtonGravity", 0), "\"UIButtonGravity\"", Gravity,
       5.0},
      {"huge", kSettingsFile, With(settings, "/UIButtonGravity", 1e300), "\"UIButtonGravity\"",
       Gravity, 5.0},
      {"beyond a double", kSettingsFile, WithRaw(settings, "/UIButtonGravity", "1e400"),
       "\"UIButtonGravity\"", Gravity, 5.0},
      {"deep nesting", kSettingsFile, WithRaw(settings, "/UIButtonGravity", deep),
       "\"UIButtonGravity\"", Gravity, 5.0},
      {"not an object", kSettingsFile, "[1, 2]", "Torv_Settings.json", Gravity, 5.0},
      {"misspelt", kSettingsFile, R"({"UIButtonGravty": 6})", "\"UIButtonGravty\"", Gravity, 5.0},
      // The driving camera's draw distances: a bad entry keeps the far clip plane.
      {"truncated", kLayersFile, Truncated(layers), "driving-layers.json", HumanDistance, kFarClip},
      {"wrong type", kLayersFile, With(layers, "/layers/Human", "far"), "\"Human\"", HumanDistance,
       kFarClip},
      {"negative", kLayersFile, With(layers, "/layers/Human", -3), "\"Human\"", HumanDistance,
       kFarClip},
      {"huge", kLayersFile, With(layers, "/layers/Human", 1e39), "\"Human\"", HumanDistance,
       kFarClip},
      {"beyond a double", kLayersFile, WithRaw(layers, "/layers/Human", "1e400"), "\"Human\"",
       HumanDistance, kFarClip},
      {"deep nesting", kLayersFile, WithRaw(layers, "/layers/Prop", deep), "\"Prop\"",
       HumanDistance, kFarClip},
      {"no such layer", kLayersFile, R"({"layers": {"Humans": 90}})", "\"Humans\"", HumanDistance,
       kFarClip},
      {"layers not an object", kLayersFile, With(layers, "/layers", json::array({90})),
       "\"layers\"", HumanDistance, kFarClip},
      // The buses: a field fault keeps the built-in bus's value (or the controller's own
      // default), a file fault gives the built-in bus.
      {"truncated", kBusesFile, Truncated(buses), "buses.json", BusMass, 12500.0},
      {"wrong type", kBusesFile, With(buses, "/buses/0/mass", "heavy"), "\"mass\"", BusMass,
       12500.0},
      {"huge mass", kBusesFile, With(buses, "/buses/0/mass", 1e8), "\"mass\"", BusMass, 12500.0},
      {"mass beyond a float", kBusesFile, With(buses, "/buses/0/mass", 1e38), "\"mass\"", BusMass,
       12500.0},
      {"mass beyond a double", kBusesFile, WithRaw(buses, "/buses/0/mass", "1e400"), "\"mass\"",
       BusMass, 12500.0},
      {"negative mass", kBusesFile, With(buses, "/buses/0/mass", -1), "\"mass\"", BusMass, 12500.0},
      {"huge radius", kBusesFile, With(buses, "/buses/0/wheel/radius", 1e30), "\"radius\"",
       WheelRadius, 0.5},
      {"huge spring", kBusesFile, With(buses, "/buses/0/wheel/spring", 1e300), "\"spring\"", Spring,
       400000.0},
      {"wheel not an object", kBusesFile, With(buses, "/buses/0/wheel", 0.45), "\"wheel\"",
       WheelRadius, 0.5},
      {"axle outside the body", kBusesFile, With(buses, "/buses/0/axles/1/z", -30), "\"z\"",
       AxleCount, 1.0},
      {"no axles", kBusesFile, With(buses, "/buses/0/axles", json::array()), "\"axles\"", AxleCount,
       2.0},
      {"huge anti-roll", kBusesFile, With(buses, "/buses/0/controller/antiRoll", 1e300),
       "\"antiRoll\"", AntiRoll, 0.2},
      {"negative drive force", kBusesFile, With(buses, "/buses/0/controller/maxDriveForce", -9000),
       "\"maxDriveForce\"", DriveForce, 2000.0},
      {"unknown mode", kBusesFile, With(buses, "/buses/0/controller/brakeMode", "Hard"),
       "\"brakeMode\"", BrakeMode, 0.0},
      {"mode of the wrong type", kBusesFile, With(buses, "/buses/0/controller/brakeMode", 1),
       "\"brakeMode\"", BrakeMode, 0.0},
      {"name of the wrong type", kBusesFile, With(buses, "/buses/0/name", 5), "\"name\"", BusMass,
       12500.0},
      {"deep nesting", kBusesFile, WithRaw(buses, "/buses/0/controller/antiRoll", deep),
       "\"antiRoll\"", AntiRoll, 0.5},
      {"buses not an array", kBusesFile, With(buses, "/buses", json::object()), "\"buses\"",
       BusMass, 12500.0},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(std::string(f.file) + ": " + f.what);
    // A fresh folder for each row, so the only content file present is the one this row breaks.
    // Locals are destroyed in reverse order, which ends the engine before its content folder
    // object.
    test::TempDir content;
    // Written before the engine exists, so the file is in place whenever the engine or a probe
    // first reads it.
    test::WriteFile(content / f.file, f.text);
    EngineOptions options;
    options.contentDir = content.Path();
    Engine engine(options);
    // Must exist before the probe runs, because the probe is the call that makes the loader read
    // the file and warn.
    LogCapture log;
    double seen = 0.0;
    // A throw ends the whole test here, leaving the later rows unrun; the EXPECT checks below let
    // the loop go on to the next row.
    ASSERT_NO_THROW(seen = f.probe());
    // Both sides are narrowed to float because most probes widen a float: 0.2f becomes about
    // 0.200000003, which is not the double 0.2.
    EXPECT_FLOAT_EQ(static_cast<float>(seen), static_cast<float>(f.kept));
    const std::string file = std::filesystem::path(f.file).filename().string();
    bool named = false;
    // File and field must appear in the same line, and at Warning level; two separate messages, or
    // an error, don't count.
    for (const auto& line : log.Lines()) {
      named =
          named || (line.level == LogLevel::Warning && line.text.find(file) != std::string::npos &&
                    line.text.find(f.field) != std::string::npos);
    }
    EXPECT_TRUE(named) << "no warning names " << file << " and " << f.field;
  }
}

}  // namespace
}  // namespace wh
