// The progress store, two ways, by the input's first byte:
// - any bytes as the file, opened as the game opens progress.sqlite: a damaged or foreign file
//   is moved aside and a fresh store takes its place;
// - a sound store holding rows of any type tag and any value (integer, real, text or blob),
//   as another tool or an older game may have written them: each is decoded as it is read.
// Either way every value the game keeps is read as each type and as text, and cash is earned.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <string>

#include "FuzzScratchDir.h"
#include "platform/store/KeyValueStore.h"
#include "state/ProgressStore.h"

namespace {

// Keys of each stored type, and one of none.
constexpr std::array<const char*, 8> kKeys = {"TotalCash",   "SelectedVehicle", "MusicVolume",
                                              "SoundVolume", "Controls",        "Rated",
                                              "PlayerName",  "NoSuchKey"};

void Check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE) std::abort();  // the harness itself failed
  (void)db;
}

// A fresh store made by the game, then rows written into it past the game.
void WriteRows(const std::filesystem::path& file, FuzzedDataProvider& input) {
  wh::KeyValueStore::OpenFile(file);
  sqlite3* db = nullptr;
  Check(db, sqlite3_open(file.c_str(), &db));
  sqlite3_stmt* insert = nullptr;
  Check(db, sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?, ?, ?)",
                               -1, &insert, nullptr));
  while (input.remaining_bytes() > 0) {
    const char* key = kKeys[input.ConsumeIntegralInRange<size_t>(0, kKeys.size() - 1)];
    sqlite3_bind_text(insert, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int64(insert, 2, input.ConsumeIntegralInRange<int64_t>(-2, 4));
    const std::string bytes = input.ConsumeRandomLengthString(64);
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0:
        sqlite3_bind_int64(insert, 3, input.ConsumeIntegral<int64_t>());
        break;
      case 1:
        sqlite3_bind_double(insert, 3, input.ConsumeFloatingPoint<double>());
        break;
      case 2:
        sqlite3_bind_text(insert, 3, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
      default:
        sqlite3_bind_blob(insert, 3, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    // A NaN is stored as NULL, which the table refuses: that row is simply not written.
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Check(db, sqlite3_close(db));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using wh::fuzz::FuzzScratchDir;
  if (size == 0) return 0;
  const std::filesystem::path file = FuzzScratchDir::Path() / wh::KeyValueStore::kFileName;
  if (data[0] & 1) {
    FuzzedDataProvider rows(data + 1, size - 1);
    WriteRows(file, rows);
  } else {
    FuzzScratchDir::Write(wh::KeyValueStore::kFileName, wh::fuzz::AsText(data + 1, size - 1));
  }
  {
    auto store = wh::KeyValueStore::OpenFile(file);
    for (const char* key : kKeys) {
      store->HasKey(key);
      store->GetInt(key);
      store->GetFloat(key);
      store->GetString(key);
      store->ValueAsText(key);
    }
    wh::ProgressStore::AddCash(*store, 1);
  }
  FuzzScratchDir::Clear();
  return 0;
}
