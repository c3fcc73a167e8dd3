// The vehicle family's settings asset: how fast the on-screen pedals and buttons rise and fall,
// and how strongly tilt steers. Loaded once from "Torv Assets/Torv_Settings".
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace wh {

class Torv_Settings {
 public:
  static constexpr const char* kResourcePath = "Torv Assets/Torv_Settings";
  static constexpr float kDefaultUIButtonSensitivity = 3.0f;
  static constexpr float kDefaultUIButtonGravity = 5.0f;
  static constexpr float kDefaultGyroSensitivity = 2.0f;

  // Rise per second of a held control.
  float UIButtonSensitivity = kDefaultUIButtonSensitivity;
  // Fall per second of a released control.
  float UIButtonGravity = kDefaultUIButtonGravity;
  float gyroSensitivity = kDefaultGyroSensitivity;

  // The asset of the current engine's content, loaded on first use and kept; null when the
  // resource is missing or unreadable (callers then use the class defaults).
  static const Torv_Settings* Instance();

  // Fields missing from the JSON keep their defaults; a field that is not a number or lies
  // outside its bounds is logged with the resource's name and keeps its default too.
  static Torv_Settings FromJson(const nlohmann::json& json);

  // The three values of `settings`, or the class defaults without one.
  static float Sensitivity(const Torv_Settings* settings);
  static float Gravity(const Torv_Settings* settings);
  static float GyroSensitivity(const Torv_Settings* settings);

 private:
  static inline std::unique_ptr<Torv_Settings> instance_;
  static inline bool loaded_ = false;
  // The content folder the kept asset came from: a test engine with other content reloads.
  static inline std::filesystem::path loadedFrom_;
};

}  // namespace wh
