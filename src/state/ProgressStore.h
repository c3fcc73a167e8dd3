// Every key the game keeps in the persistent store, the keys built at run time, the
// first-start defaults and the level-progress rules. Nothing here caches a stored value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/UiModeSelection.h"

namespace wh {

class KeyValueStore;

class ProgressStore {
 public:
  static constexpr const char* kTotalCash = "TotalCash";
  static constexpr const char* kSelectedVehicle = "SelectedVehicle";
  static constexpr const char* kControls = "Controls";
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kSoundVolume = "SoundVolume";
  static constexpr const char* kGPTutorialCompleted = "GPTutorialCompleted";
  static constexpr const char* kRated = "Rated";
  static constexpr const char* kCountForRate = "CountForRate";
  static constexpr const char* kAllLevelsPlayedCount = "AllLevelsPlayedCount";
  static constexpr const char* kUnlocked = "Unlocked";

  // Mode name + "Levels", e.g. "BusParkingLevels".
  static std::string LevelProgressKey(UiModeSelection::Modes mode);
  // "Bus" + index in plain decimal, e.g. "Bus3".
  static std::string BusKey(int index);

  // Run by the main menu at every start, before anything reads the store.
  static void WriteFirstStartDefaults(KeyValueStore& store);

  // Level progress of a mode, V = the mode's stored value.
  static bool IsLevelUnlocked(int level, int progress) { return level <= progress; }
  static bool IsLevelCompleted(int level, int progress) { return level < progress; }
  static bool IsCurrentLevel(int level, int progress) { return level == progress; }
  // The one level a rewarded advertisement can unlock for good.
  static bool IsUnlockableByAd(int level, int progress) { return level == progress + 1; }
  // Levels further up can only be opened for one play.
  static bool IsPlayOnceOnly(int level, int progress) { return level > progress + 1; }

  // Completing `levelNo` advances the mode's progress by one when it was the furthest level
  // and not a single play; returns whether it did.
  static bool RecordLevelCompleted(KeyValueStore& store, UiModeSelection::Modes mode, int levelNo,
                                   bool isPlayOnceLevel);
  // A rewarded advertisement unlocks the next level.
  static void UnlockNextLevel(KeyValueStore& store, UiModeSelection::Modes mode);

  // Cash is read, changed and written back at once; the new balance is returned.
  static int AddCash(KeyValueStore& store, std::int64_t amount);
  // Adds to a stored counter ("CountForRate", "AllLevelsPlayedCount") and returns the new count.
  static int AddToCounter(KeyValueStore& store, std::string_view key, std::int64_t amount);
  // The store keeps 32-bit values: sums are made in 64 bits and held at the limits, so a
  // balance near the top stays at the top instead of wrapping negative.
  static int SaturatingAdd(std::int64_t value, std::int64_t amount);
  static bool OwnsBus(KeyValueStore& store, int index);
};

}  // namespace wh
