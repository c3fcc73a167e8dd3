// The device mapping table: every engine key is reachable from the keyboard, and no two
// physical keys fight over one engine key unless meant as aliases.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/render/gl/DeviceInput.h"

namespace wh {
namespace {

TEST(DeviceInputTest, EveryEngineKeyHasAKeyboardKey) {
  std::map<Key, int> sources;
  // SDL scancodes are below 512.
  for (int scancode = 0; scancode < 512; ++scancode) {
    if (auto key = DeviceInput::KeyForScancode(scancode)) ++sources[*key];
  }
  for (int k = static_cast<int>(Key::None) + 1; k < static_cast<int>(Key::Count); ++k) {
    EXPECT_GE(sources[static_cast<Key>(k)], 1)
        << KeyName(static_cast<Key>(k)) << " cannot be typed";
  }
  // The only aliases: keypad Enter for Return, the back key for Escape.
  for (const auto& [key, count] : sources) {
    if (key == Key::Return || key == Key::Escape) {
      EXPECT_EQ(count, 2) << KeyName(key);
    } else {
      EXPECT_EQ(count, 1) << KeyName(key);
    }
  }
  EXPECT_FALSE(DeviceInput::KeyForScancode(-1));
}

TEST(DeviceInputTest, GamepadButtonsActAsDistinctKeysExceptBackAndB) {
  std::set<Key> keys;
  int mapped = 0;
  for (int button = 0; button < 32; ++button) {
    if (auto key = DeviceInput::KeyForGamepadButton(button)) {
      keys.insert(*key);
      ++mapped;
    }
  }
  EXPECT_EQ(mapped, 12);
  EXPECT_EQ(keys.size(), 11u);
  EXPECT_TRUE(keys.count(Key::Escape));
  EXPECT_TRUE(keys.count(Key::Space));
}

}  // namespace
}  // namespace wh
