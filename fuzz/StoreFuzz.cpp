// The progress store: a file of any bytes opened as the game opens progress.sqlite, every
// value the game keeps read as each type and as text, and a value written back. A damaged or
// foreign file is moved aside and a fresh store takes its place; nothing crashes.
#include <array>

#include "FuzzScratchDir.h"
#include "platform/store/KeyValueStore.h"

namespace {

// Keys of each stored type, and one of none.
constexpr std::array<const char*, 8> kKeys = {"TotalCash",   "SelectedVehicle", "MusicVolume",
                                              "SoundVolume", "Controls",        "Rated",
                                              "PlayerName",  "NoSuchKey"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using wh::fuzz::FuzzScratchDir;
  const auto file =
      FuzzScratchDir::Write(wh::KeyValueStore::kFileName, wh::fuzz::AsText(data, size));
  {
    auto store = wh::KeyValueStore::OpenFile(file);
    for (const char* key : kKeys) {
      store->HasKey(key);
      store->GetInt(key);
      store->GetFloat(key);
      store->GetString(key);
      store->ValueAsText(key);
    }
    store->SetInt("TotalCash", store->GetInt("TotalCash") + 1);
  }
  FuzzScratchDir::Clear();
  return 0;
}
