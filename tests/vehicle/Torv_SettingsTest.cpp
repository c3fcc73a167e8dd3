// The settings asset: the shipped values, the class defaults when it is missing, and a field
// of the wrong type falling back on its own.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/TempDir.h"
#include "vehicle/Torv_Settings.h"

namespace wh {
namespace {

// Points the engine at another content folder. The tests declare their temporary folder before the
// engine, so it is destroyed after the engine that reads from it.
EngineOptions WithContent(const std::filesystem::path& dir) {
  EngineOptions options;
  options.contentDir = dir;
  return options;
}

TEST(Torv_SettingsTest, ShippedAssetGivesThePedalRates) {
  Engine engine;
  const Torv_Settings* settings = Torv_Settings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_FLOAT_EQ(settings->UIButtonSensitivity, 3.0f);
  EXPECT_FLOAT_EQ(settings->UIButtonGravity, 5.0f);
  EXPECT_FLOAT_EQ(settings->gyroSensitivity, 2.0f);
  EXPECT_EQ(Torv_Settings::Instance(), settings);  // kept, not loaded again
}

TEST(Torv_SettingsTest, MissingAssetLeavesTheClassDefaults) {
  test::TempDir empty;
  Engine engine(WithContent(empty.Path()));
  // The asset is loaded on the first call of Instance(), not when the engine starts, so a capture
  // made here is early enough.
  LogCapture log;
  EXPECT_EQ(Torv_Settings::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("Torv_Settings"));
  // The static getters accept null and then return the class defaults, so callers can pass on the
  // result of Instance() unchecked.
  EXPECT_FLOAT_EQ(Torv_Settings::Sensitivity(nullptr), 3.0f);
  EXPECT_FLOAT_EQ(Torv_Settings::Gravity(nullptr), 5.0f);
  EXPECT_FLOAT_EQ(Torv_Settings::GyroSensitivity(nullptr), 2.0f);
  EXPECT_EQ(Torv_Settings::Instance(), nullptr);
  EXPECT_EQ(log.Count("Torv_Settings"), 1) << "a missing asset is reported once";
}

TEST(Torv_SettingsTest, EachFieldFallsBackOnItsOwn) {
  test::TempDir content;
  // Three cases in one file: a valid 6 that differs from the default 3, a text where a number
  // belongs, and gyroSensitivity left out. The last two fall back to 5 and 2 without losing the 6.
  test::WriteFile(content / "resources/Torv Assets/Torv_Settings.json",
                  R"({"UIButtonSensitivity": 6, "UIButtonGravity": "fast"})");
  Engine engine(WithContent(content.Path()));
  LogCapture log;
  const Torv_Settings* settings = Torv_Settings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_FLOAT_EQ(settings->UIButtonSensitivity, 6.0f);
  EXPECT_FLOAT_EQ(settings->UIButtonGravity, 5.0f);
  EXPECT_FLOAT_EQ(settings->gyroSensitivity, 2.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"UIButtonGravity\" must be a number"));
}

}  // namespace
}  // namespace wh
