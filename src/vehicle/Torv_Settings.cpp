// Loading of the settings asset and its per-field fallbacks.
#include "vehicle/Torv_Settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace wh {
namespace {

void ReadNumber(const nlohmann::json& json, const char* field, float& into) {
  auto it = json.find(field);
  if (it == json.end()) return;
  if (!it->is_number()) {
    Log::Warning("{}: \"{}\" must be a number, found {}; using {}", Torv_Settings::kResourcePath,
                 field, it->dump(), into);
    return;
  }
  into = it->get<float>();
}

}  // namespace

Torv_Settings Torv_Settings::FromJson(const nlohmann::json& json) {
  Torv_Settings settings;
  if (!json.is_object()) {
    Log::Warning("{}: expected an object of settings, found {}; using the defaults", kResourcePath,
                 json.dump());
    return settings;
  }
  ReadNumber(json, "UIButtonSensitivity", settings.UIButtonSensitivity);
  ReadNumber(json, "UIButtonGravity", settings.UIButtonGravity);
  ReadNumber(json, "gyroSensitivity", settings.gyroSensitivity);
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
