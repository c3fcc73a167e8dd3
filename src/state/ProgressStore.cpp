#include "state/ProgressStore.h"

#include <algorithm>
#include <limits>

#include "platform/store/KeyValueStore.h"

namespace wh {

std::string ProgressStore::LevelProgressKey(UiModeSelection::Modes mode) {
  return std::string(UiModeSelection::Name(mode)) + "Levels";
}

std::string ProgressStore::BusKey(int index) {
  return "Bus" + std::to_string(index);
}

void ProgressStore::WriteFirstStartDefaults(KeyValueStore& store) {
  KeyValueStore::Transaction defaults(store);
  if (!store.HasKey(kMusicVolume)) store.SetFloat(kMusicVolume, 0.5f);
  if (!store.HasKey(kSoundVolume)) store.SetFloat(kSoundVolume, 1.0f);
  if (!store.HasKey(kControls)) store.SetInt(kControls, 1);
  // Always, so bus 0 stays owned whatever the file says.
  store.SetString(BusKey(0), kUnlocked);
}

int ProgressStore::SaturatingAdd(std::int64_t value, std::int64_t amount) {
  using Limits = std::numeric_limits<int>;
  // Past twice the 32-bit range every amount saturates alike; bounding both operands there
  // keeps the 64-bit sum itself from overflowing whatever is passed.
  constexpr std::int64_t kBound = std::int64_t{1} << 33;
  const std::int64_t wide =
      std::clamp(value, -kBound, kBound) + std::clamp(amount, -kBound, kBound);
  return static_cast<int>(std::clamp<std::int64_t>(wide, Limits::min(), Limits::max()));
}

bool ProgressStore::RecordLevelCompleted(KeyValueStore& store, UiModeSelection::Modes mode,
                                         int levelNo, bool isPlayOnceLevel) {
  const std::string key = LevelProgressKey(mode);
  KeyValueStore::Transaction change(store);
  const int progress = store.GetInt(key);
  if (levelNo < progress || isPlayOnceLevel) return false;
  store.SetInt(key, SaturatingAdd(progress, 1));
  return true;
}

void ProgressStore::UnlockNextLevel(KeyValueStore& store, UiModeSelection::Modes mode) {
  AddToCounter(store, LevelProgressKey(mode), 1);
}

int ProgressStore::AddCash(KeyValueStore& store, std::int64_t amount) {
  return AddToCounter(store, kTotalCash, amount);
}

int ProgressStore::AddToCounter(KeyValueStore& store, std::string_view key, std::int64_t amount) {
  // One transaction, so that a second game on the same store cannot write between the read and
  // the write and have its change overwritten.
  KeyValueStore::Transaction change(store);
  const int value = SaturatingAdd(store.GetInt(key), amount);
  store.SetInt(key, value);
  return value;
}

bool ProgressStore::OwnsBus(KeyValueStore& store, int index) {
  return store.GetString(BusKey(index)) == kUnlocked;
}

}  // namespace wh
