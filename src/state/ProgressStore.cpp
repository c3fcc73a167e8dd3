#include "state/ProgressStore.h"

#include "platform/store/KeyValueStore.h"

namespace wh {

std::string ProgressStore::LevelProgressKey(UiModeSelection::Modes mode) {
  return std::string(UiModeSelection::Name(mode)) + "Levels";
}

std::string ProgressStore::BusKey(int index) { return "Bus" + std::to_string(index); }

void ProgressStore::WriteFirstStartDefaults(KeyValueStore& store) {
  if (!store.HasKey(kMusicVolume)) store.SetFloat(kMusicVolume, 0.5f);
  if (!store.HasKey(kSoundVolume)) store.SetFloat(kSoundVolume, 1.0f);
  if (!store.HasKey(kControls)) store.SetInt(kControls, 1);
  // Always, so bus 0 stays owned whatever the file says.
  store.SetString(BusKey(0), kUnlocked);
}

bool ProgressStore::RecordLevelCompleted(KeyValueStore& store, UiModeSelection::Modes mode,
                                         int levelNo, bool isPlayOnceLevel) {
  const std::string key = LevelProgressKey(mode);
  const int progress = store.GetInt(key);
  if (levelNo < progress || isPlayOnceLevel) return false;
  store.SetInt(key, progress + 1);
  return true;
}

void ProgressStore::UnlockNextLevel(KeyValueStore& store, UiModeSelection::Modes mode) {
  const std::string key = LevelProgressKey(mode);
  store.SetInt(key, store.GetInt(key) + 1);
}

int ProgressStore::AddCash(KeyValueStore& store, int amount) {
  const int balance = store.GetInt(kTotalCash) + amount;
  store.SetInt(kTotalCash, balance);
  return balance;
}

bool ProgressStore::OwnsBus(KeyValueStore& store, int index) {
  return store.GetString(BusKey(index)) == kUnlocked;
}

}  // namespace wh
