// Loading of the settings asset and its per-field fallbacks.
#include "vehicle/Torv_Settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SettingsReader.h"

namespace wh {
namespace {

// Rates per second of a pedal or button (a rate of 0 would leave a control dead, and above 100 it
// jumps within a frame) and the tilt's steering factor.
constexpr FloatSetting<Torv_Settings> kFields[] = {
    {"UIButtonSensitivity", &Torv_Settings::UIButtonSensitivity, {0.1, 100.0}},
    {"UIButtonGravity", &Torv_Settings::UIButtonGravity, {0.1, 100.0}},
    {"gyroSensitivity", &Torv_Settings::gyroSensitivity, {0.0, 20.0}},
};
constexpr std::string_view kKnownKeys[] = {"about", "UIButtonSensitivity", "UIButtonGravity",
                                           "gyroSensitivity"};

}  // namespace

Torv_Settings Torv_Settings::FromJson(const nlohmann::json& json) {
  Torv_Settings settings;
  SettingsReader reader(std::string(kResourcePath) + ".json", "", json);
  reader.Read(settings, kFields);
  reader.WarnUnknownKeys(kKnownKeys);
  return settings;
}

const Torv_Settings* Torv_Settings::Instance() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return instance_.get();
  const std::filesystem::path& from = engine->Resources().ContentDir();
  if (loaded_ && from == loadedFrom_) return instance_.get();
  loaded_ = true;
  loadedFrom_ = from;
  instance_.reset();
  // A missing asset is logged by the loader once; the controls then use the class defaults.
  if (auto json = engine->Resources().LoadJson(kResourcePath)) {
    instance_ = std::make_unique<Torv_Settings>(FromJson(*json));
  }
  return instance_.get();
}

float Torv_Settings::Sensitivity(const Torv_Settings* settings) {
  return settings ? settings->UIButtonSensitivity : kDefaultUIButtonSensitivity;
}

float Torv_Settings::Gravity(const Torv_Settings* settings) {
  return settings ? settings->UIButtonGravity : kDefaultUIButtonGravity;
}

float Torv_Settings::GyroSensitivity(const Torv_Settings* settings) {
  return settings ? settings->gyroSensitivity : kDefaultGyroSensitivity;
}

}  // namespace wh
