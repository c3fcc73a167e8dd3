// Reading of content/buses.json: each bus record checked field by field, and the built-in bus.
#include "content/vehicles/BusSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/SettingsReader.h"

namespace wh {
namespace {

using json = nlohmann::json;

constexpr const char* kFile = "buses";
constexpr const char* kFileName = "buses.json";

// Metres and kilograms: from a minibus to an articulated bus, with room to spare.
constexpr FloatSetting<BusSettings> kBody[] = {
    {"length", &BusSettings::length, {5.0, 25.0}, true},
    {"width", &BusSettings::width, {1.8, 3.0}, true},
    {"height", &BusSettings::height, {2.0, 4.6}, true},
    {"groundClearance", &BusSettings::groundClearance, {0.0, 0.6}},
    {"mass", &BusSettings::mass, {1500.0, 40000.0}, true},
};
// Spring in N/m and damper in N·s/m, further limited by the weight on each wheel (below).
constexpr FloatSetting<BusSettings> kWheel[] = {
    {"radius", &BusSettings::wheelRadius, {0.3, 0.7}},
    {"mass", &BusSettings::wheelMass, {20.0, 300.0}},
    {"suspensionDistance", &BusSettings::suspensionDistance, {0.05, 0.5}},
    {"spring", &BusSettings::spring, {10000.0, 2000000.0}},
    {"damper", &BusSettings::damper, {0.0, 200000.0}},
};
// Pedal positions, 0 to 1.
constexpr FloatSetting<BusSettings> kAutoPark[] = {
    {"speed", &BusSettings::autoParkSpeed, {0.0, 1.0}},
    {"brake", &BusSettings::autoParkBrake, {0.05, 1.0}},
    {"speedOffroad", &BusSettings::autoParkSpeedOffroad, {0.0, 1.0}},
    {"brakeOffroad", &BusSettings::autoParkBrakeOffroad, {0.05, 1.0}},
};
constexpr FlagSetting<BusAxle> kAxleFlags[] = {
    {"steer", &BusAxle::steer},
    {"drive", &BusAxle::drive},
    {"brake", &BusAxle::brake},
    {"handbrake", &BusAxle::handbrake},
};
constexpr NumberBounds kTrack{1.2, 2.6};
constexpr size_t kMaxNameLength = 64;
constexpr double kMostSpringPerKilogram = 1000.0;
constexpr double kMostDamperPerKilogram = 80.0;
constexpr double kGravity = 9.81;
const json kNoRecord = json::object();

constexpr std::string_view kTopKeys[] = {"about", "buses"};
constexpr std::string_view kBusKeys[] = {"name", "length", "width", "height",     "groundClearance",
                                         "mass", "wheel",  "axles", "controller", "autoPark",
                                         "audio"};
constexpr std::string_view kWheelKeys[] = {"radius", "mass", "suspensionDistance", "spring",
                                           "damper"};
constexpr std::string_view kAutoParkKeys[] = {"speed", "brake", "speedOffroad", "brakeOffroad"};
constexpr std::string_view kAxleKeys[] = {"z", "track", "steer", "drive", "brake", "handbrake"};

// The bus records of buses.json, or nullopt (logged) when the file cannot give any.
std::optional<json> LoadBusList() {
  std::string error;
  std::optional<json> doc = Engine::Current().Resources().LoadContentJson(kFile, &error);
  if (!doc) {
    Log::Warning("Bus settings not loaded ({}); levels get the built-in bus", error);
    return std::nullopt;
  }
  SettingsReader top(kFileName, "", *doc);
  top.WarnUnknownKeys(kTopKeys);
  if (!top.IsObject()) return std::nullopt;
  if (!top.Has("buses")) {
    Log::Warning("{}: \"buses\" is missing; levels get the built-in bus", kFileName);
    return std::nullopt;
  }
  if (!top.Array("buses", "the built-in bus")) return std::nullopt;
  return std::move((*doc)["buses"]);
}

// The record's "name", or nullopt (logged) when it has none that can name a bus.
std::optional<std::string> NameOf(const json& record, size_t index) {
  SettingsReader reader(kFileName, fmt::format("bus {}", index), record);
  if (!reader.IsObject()) return std::nullopt;
  auto name = record.find("name");
  if (name != record.end() && name->is_string() && !name->get_ref<const std::string&>().empty() &&
      name->get_ref<const std::string&>().size() <= kMaxNameLength) {
    return name->get<std::string>();
  }
  reader.Fault("name",
               fmt::format("must be a text of 1 to {} characters, found {}", kMaxNameLength,
                           name == record.end() ? "none" : DescribeJson(*name)),
               "the bus is skipped");
  return std::nullopt;
}

std::vector<BusAxle> ReadAxles(SettingsReader& bus, const BusSettings& s) {
  std::vector<BusAxle> axles;
  const json* list = bus.Array("axles");
  if (!list) return axles;
  // An axle outside the body would put its wheels' rays inside the skirts.
  const NumberBounds along{-s.length * 0.5, s.length * 0.5};
  for (size_t i = 0; i < list->size(); ++i) {
    SettingsReader axle = bus.Nested(fmt::format("{} axle {}", bus.Item(), i), (*list)[i]);
    if (!axle.IsObject()) continue;
    axle.WarnUnknownKeys(kAxleKeys);
    BusAxle a;
    if (!axle.Has("z")) {
      axle.Fault("z", "is missing", "the axle is skipped");
      continue;
    }
    if (!axle.Number("z", a.z, along, "no axle")) continue;
    axle.RequiredNumber("track", a.track, kTrack);
    axle.Read(a, kAxleFlags);
    axles.push_back(a);
  }
  return axles;
}

// A spring or damper too stiff for the weight on its wheel makes a 0.02 s physics step
// overshoot and the bus bounces off the ground: measured on a 1.5 t bus at full throttle and
// lock, 4,000 N/m per kilogram on a wheel threw it 27 m up on long-travel wheels and 160 N·s/m
// rolled it; 1,000 and 80 drove in every case tried. A spring too soft for the weight lets the
// body sit on the ground; it must hold the bus at rest within half its travel.
void LimitSuspension(SettingsReader& wheel, BusSettings& s) {
  const double perWheel = s.mass / (2.0 * static_cast<double>(s.axles.size()));
  auto limit = [&](const char* key, float& value, double least, double most) {
    const auto fault = [&](const char* side, double bound) {
      wheel.Fault(key,
                  fmt::format("is {}, {} the {:.0f} that suits the {:.0f} kg on each wheel",
                              static_cast<double>(value), side, bound, perWheel),
                  fmt::format("using {:.0f}", bound));
      value = static_cast<float>(bound);
    };
    if (value > most) fault("more than", most);
    if (value < least) fault("less than", least);
  };
  limit("spring", s.spring, 2.0 * perWheel * kGravity / s.suspensionDistance,
        perWheel * kMostSpringPerKilogram);
  limit("damper", s.damper, 0.0, perWheel * kMostDamperPerKilogram);
}

// The built-in bus's axles, stretched to a body of `length`.
std::vector<BusAxle> BuiltInAxles(float length) {
  const BusSettings builtIn = BusSettings::BuiltIn();
  std::vector<BusAxle> axles = builtIn.axles;
  for (BusAxle& a : axles) a.z *= length / builtIn.length;
  return axles;
}

BusSettings ParseBus(const json& record, std::string name) {
  BusSettings s = BusSettings::BuiltIn(std::move(name));
  s.controller.clear();  // a bus of the file starts from the controller's own defaults
  SettingsReader bus(kFileName, fmt::format("bus {:?}", Abbreviate(s.name)), record);
  bus.WarnUnknownKeys(kBusKeys);
  bus.Read(s, kBody);
  const json* wheel = bus.Object("wheel");
  SettingsReader wheelReader = bus.Nested(bus.Item() + " wheel", wheel ? *wheel : kNoRecord);
  wheelReader.WarnUnknownKeys(kWheelKeys);
  wheelReader.Read(s, kWheel);
  s.axles = ReadAxles(bus, s);
  if (s.axles.empty()) {
    bus.Fault("axles", "gives no usable axle", "using the built-in bus's axles");
    s.axles = BuiltInAxles(s.length);
  }
  LimitSuspension(wheelReader, s);
  if (const json* autoPark = bus.Object("autoPark")) {
    SettingsReader reader = bus.Nested(bus.Item() + " autoPark", *autoPark);
    reader.WarnUnknownKeys(kAutoParkKeys);
    reader.Read(s, kAutoPark);
  }
  if (const json* controller = bus.Object("controller")) {
    SettingsReader reader = bus.Nested(bus.Item() + " controller", *controller);
    s.controller = ReadControllerSettings(reader);
  }
  if (const json* audio = bus.Object("audio")) {
    SettingsReader reader = bus.Nested(bus.Item() + " audio", *audio);
    s.audio = ReadBusAudioSettings(reader);
  }
  return s;
}

}  // namespace

BusSettings BusSettings::BuiltIn(std::string name) {
  BusSettings s;
  s.name = std::move(name);
  s.axles = {{3.3f, 2.1f, true, false, true, false}, {-2.6f, 1.85f, false, true, true, true}};
  s.controller = {
      {"centerOfMassPosition", 0.4},
      {"centerOfMassHeightOffset", 0.5},
      {"maxSpeedForward", 27.78},
      {"maxSpeedReverse", 5.0},
      {"tireFriction", 0.85},
      {"rollingResistance", 0.03},
      {"antiRoll", 0.5},
      {"maxSteerAngle", 38.0},
      {"aeroDrag", 1.8},
      {"maxDriveForce", 10500.0},
      {"forceCurveShape", 0.7},
      {"driveForceToMaxSlip", 5000.0},
      {"maxBrakeForce", 11000.0},
      {"brakeBalance", 0.55},
      {"brakeForceToMaxSlip", 5000.0},
  };
  return s;
}

std::vector<std::string> BusPrefabNames() {
  std::vector<std::string> names;
  if (std::optional<json> buses = LoadBusList()) {
    for (size_t i = 0; i < buses->size(); ++i) {
      std::optional<std::string> name = NameOf((*buses)[i], i);
      if (!name) continue;
      if (std::find(names.begin(), names.end(), *name) != names.end()) {
        Log::Warning("{}: a second bus named {:?} is skipped", kFileName, Abbreviate(*name));
        continue;
      }
      names.push_back(std::move(*name));
    }
  }
  if (names.empty()) names.push_back(BusSettings::kBuiltInName);
  return names;
}

BusSettings LoadBusSettings(std::string_view busName) {
  if (std::optional<json> buses = LoadBusList()) {
    for (size_t i = 0; i < buses->size(); ++i) {
      if (NameOf((*buses)[i], i) == busName) return ParseBus((*buses)[i], std::string(busName));
    }
    Log::Warning("{} has no bus named {:?}; it is the built-in bus", kFileName,
                 Abbreviate(busName));
  }
  return BusSettings::BuiltIn(std::string(busName));
}

}  // namespace wh
