// Which store a file gets (itself, a copy in memory, a fresh one after moving it aside, or one in
// memory only) and the typed reads and writes over its connection.
#include "platform/store/KeyValueStore.h"

#include <fmt/std.h>  // formatting of std::filesystem::path
#include <sqlite3.h>
#include <unistd.h>  // access

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/StoreConnection.h"
#include "platform/store/StoreFileAside.h"

namespace wh {
namespace {

namespace fs = std::filesystem;
using Kind = StoreProblem::Kind;

// Why `file` (which exists) may not be written, or empty when it may. The directory counts:
// the log and journal files live beside the store.
std::string WhyNotWritable(const fs::path& file) {
  // A bare file name has no parent path, so the current directory is tested instead.
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (const fs::path& path : {file, dir}) {
    // The file is tested before its directory, so its reason is the one reported when both fail.
    if (access(path.c_str(), W_OK) != 0) {
      return fmt::format("{}: {}", path == file ? "the file" : "its directory",
                         std::strerror(errno));
    }
  }
  return {};
}

}  // namespace

// The connection together with what the store remembers about its file. An empty file path means
// that no file stands behind the store; a read-only store still names its file although it works
// on a copy.
struct KeyValueStore::Impl : StoreConnection {
  fs::path file;
  fs::path movedAside;
  bool readOnly = false;
  uint64_t writes = 0;
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined where Impl is complete, which unique_ptr needs in order to delete it.
KeyValueStore::~KeyValueStore() = default;

// Groups the writes made during its lifetime between Begin and Commit. The destructor commits even
// when an exception leaves the scope, so nothing here rolls back. The store must outlive the
// transaction.
KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(store) {
  store_.impl_->Begin();
}
KeyValueStore::Transaction::~Transaction() {
  store_.impl_->Commit();
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  auto impl = std::make_unique<Impl>();
  if (StoreProblem problem = impl->OpenMemory()) {
    // Nothing is left to fall back on: the store answers every read with its default.
    Log::Error("Progress store: cannot create a store in memory ({}); nothing will be kept",
               problem.text);
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

namespace {

// The store returned has an empty FilePath, so IsPersistent is false for it.
std::unique_ptr<KeyValueStore> KeptInMemory(const fs::path& file, std::string_view why) {
  Log::Error(
      "Progress store {}: {}; it is left untouched and progress is kept in memory only "
      "for this run",
      file, why);
  return KeyValueStore::OpenInMemory();
}

}  // namespace

// Tries the file itself first, then falls back by the kind of failure. An unwritable file is shown
// from a copy, a busy one is left alone in favour of memory, and only a file that is not a store
// is moved aside and replaced.
std::unique_ptr<KeyValueStore> KeyValueStore::OpenFile(const fs::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    Log::Error(
        "Progress store: cannot create the directory {}: {}; progress is kept in memory "
        "only for this run",
        file.parent_path(), ec.message());
    return OpenInMemory();
  }

  // A second look is taken only when another process replaced the file while we judged it.
  for (int look = 0; look < 2; ++look) {
    // symlink_status looks at the link itself, so a dangling link counts as existing and fails the
    // write test instead of having a store created through it.
    const bool exists = fs::exists(fs::symlink_status(file, ec));
    if (std::string why = exists ? WhyNotWritable(file) : ""; !why.empty()) {
      return OpenReadOnly(file, why);
    }
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    StoreProblem problem = impl->OpenReadWrite(file);
    if (!problem) return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));

    switch (problem.kind) {
      case Kind::NotWritable:
        return OpenReadOnly(file, problem.text);
      case Kind::Busy:
        return KeptInMemory(file, fmt::format("in use by another process ({})", problem.text));
      case Kind::NotAStore:
        break;
      default:
        return KeptInMemory(file, problem.text);
    }
    // Compares the file now at this path with the one that was opened. If they differ, the verdict
    // concerns a file no longer there, and acting on it could move a good store aside.
    if (look == 0 && !(FileIdentity::Of(file) == impl->Opened())) continue;
    return ReplaceUnusable(file, problem.text);
  }
  return KeptInMemory(file, "another process keeps replacing it");
}

// Loads a copy of the file. The readOnly flag does not stop the Set methods; it tells callers,
// through IsReadOnly and IsPersistent, that changes will not reach the file.
std::unique_ptr<KeyValueStore> KeyValueStore::OpenReadOnly(const fs::path& file,
                                                           std::string_view why) {
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  impl->readOnly = true;
  if (StoreProblem problem = impl->OpenCopyOf(file)) {
    return KeptInMemory(file,
                        fmt::format("cannot be written ({}) nor read ({})", why, problem.text));
  }
  Log::Warning(
      "Progress store {} cannot be written ({}); showing the progress it holds, but "
      "changes will not be saved",
      file, why);
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

std::unique_ptr<KeyValueStore> KeyValueStore::ReplaceUnusable(const fs::path& file,
                                                              std::string_view why) {
  std::string moveError;
  // The move must come before OpenReadWrite, which then finds the name free and starts a fresh
  // store there.
  const fs::path aside = StoreFileAside::Move(file, &moveError);
  if (aside.empty()) {
    return KeptInMemory(
        file, fmt::format("is unusable ({}) and could not be moved aside ({})", why, moveError));
  }
  Log::Warning("Progress store {} is unusable ({}); moved it to {} and started a fresh store", file,
               why, aside);

  auto impl = std::make_unique<Impl>();
  impl->file = file;
  impl->movedAside = aside;
  if (StoreProblem again = impl->OpenReadWrite(file)) {
    auto memory = KeptInMemory(file, fmt::format("cannot make a fresh store ({})", again.text));
    // Recorded on the memory store too, so MovedAsidePath still tells where the old progress went.
    memory->impl_->movedAside = aside;
    return memory;
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

fs::path KeyValueStore::DefaultDataDir() {
  // Relative values are ignored, as the XDG base directory rules ask.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // With XDG_DATA_HOME set to /data the result is /data/wheelhaven. If it is unset and HOME is
  // /home/player, the result is /home/player/.local/share/wheelhaven.
  if (xdg && xdg[0] == '/') return fs::path(xdg) / "wheelhaven";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return fs::path(home) / ".local" / "share" / "wheelhaven";
  Log::Warning("Neither XDG_DATA_HOME nor HOME is set; keeping progress in ./wheelhaven-data");
  return fs::path("wheelhaven-data");
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) {
  // The default stands unless Lookup hands over a row.
  int result = defaultValue;
  impl_->Lookup(key, StoredType::Int, [&](sqlite3_stmt* stmt) {
    const sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
    using Limits = std::numeric_limits<int>;
    // Clamped, because a plain cast would wrap: a stored 3000000000 reads as 2147483647 with a
    // 32-bit int.
    result = static_cast<int>(std::clamp<sqlite3_int64>(value, Limits::min(), Limits::max()));
  });
  return result;
}

// Lookup asks for one type at a time, so the three are tried in turn until one yields text. Unlike
// GetInt, this prints a stored integer in full, without clamping.
std::optional<std::string> KeyValueStore::ValueAsText(std::string_view key) {
  std::optional<std::string> text;
  impl_->Lookup(key, StoredType::Int,
                [&](sqlite3_stmt* stmt) { text = std::to_string(sqlite3_column_int64(stmt, 1)); });
  if (!text) {
    impl_->Lookup(key, StoredType::Float, [&](sqlite3_stmt* stmt) {
      // Narrowed to float first so the text stays short: 0.1f prints as 0.1, but as a double it
      // would print as 0.10000000149011612.
      text = fmt::format("{}", static_cast<float>(sqlite3_column_double(stmt, 1)));
    });
  }
  if (!text) {
    impl_->Lookup(key, StoredType::String,
                  [&](sqlite3_stmt* stmt) { text = StoreConnection::ColumnText(stmt, 1); });
  }
  return text;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
  float result = defaultValue;
  impl_->Lookup(key, StoredType::Float, [&](sqlite3_stmt* stmt) {
    result = static_cast<float>(sqlite3_column_double(stmt, 1));
  });
  return result;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
  std::string result(defaultValue);
  impl_->Lookup(key, StoredType::String,
                [&](sqlite3_stmt* stmt) { result = StoreConnection::ColumnText(stmt, 1); });
  return result;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  // Raised before the write and whatever its outcome, so WriteCount counts attempts. Values that
  // SetFloat or SetString refuse are not counted.
  ++impl_->writes;
  // Parameter 3 is the value; the lambda binds it and returns SQLite's result code to Store.
  impl_->Store(key, StoredType::Int,
               [&](sqlite3_stmt* stmt) { return sqlite3_bind_int64(stmt, 3, value); });
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    // SQLite would store NaN as NULL; keep the previous value rather than lose it.
    Log::Warning("Progress store: not writing NaN to key \"{}\"", key);
    return;
  }
  ++impl_->writes;
  impl_->Store(key, StoredType::Float,
               [&](sqlite3_stmt* stmt) { return sqlite3_bind_double(stmt, 3, value); });
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  // sqlite3_bind_text takes the length as an int, which the cast below could not hold for a longer
  // value.
  if (value.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Log::Error("Progress store: a value of {} bytes for key \"{}\" is too long", value.size(), key);
    return;
  }
  ++impl_->writes;
  impl_->Store(key, StoredType::String, [&](sqlite3_stmt* stmt) {
    // With SQLITE_STATIC SQLite keeps the pointer instead of copying, so the text must stay
    // unchanged for as long as it is bound.
    return sqlite3_bind_text(stmt, 3, StoreConnection::TextData(value),
                             static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() {
  std::vector<Entry> entries;
  impl_->ForEachRow([&](std::string key, StoredType type, sqlite3_stmt* stmt) {
    // Entries start as String, and the default branch relies on that.
    Entry entry{std::move(key), Entry::Type::String, {}};
    switch (type) {
      case StoredType::Int:
        entry.type = Entry::Type::Int;
        // ForEachRow's rows carry the value in column 2, while Lookup's carry it in column 1.
        entry.text = std::to_string(sqlite3_column_int64(stmt, 2));
        break;
      case StoredType::Float:
        entry.type = Entry::Type::Float;
        entry.text = fmt::format("{}", static_cast<float>(sqlite3_column_double(stmt, 2)));
        break;
      default:
        entry.text = StoreConnection::ColumnText(stmt, 2);
        break;
    }
    entries.push_back(std::move(entry));
  });
  return entries;
}

// Numbers are parsed completely before anything is written, so a refused one leaves the stored
// value as it was.
bool KeyValueStore::Put(const Entry& entry) {
  const char* first = entry.text.data();
  const char* last = first + entry.text.size();
  switch (entry.type) {
    case Entry::Type::Int: {
      int value = 0;
      auto [end, error] = std::from_chars(first, last, value);
      // The whole text must be used up: 12 is accepted, while 12x, an empty text or a number
      // beyond int is refused.
      if (error != std::errc() || end != last) return false;
      SetInt(entry.key, value);
      return true;
    }
    case Entry::Type::Float: {
      float value = 0.0f;
      auto [end, error] = std::from_chars(first, last, value);
      // from_chars accepts nan as a number. It is refused here because SetFloat would skip the
      // write while Put reported success.
      if (error != std::errc() || end != last || std::isnan(value)) return false;
      SetFloat(entry.key, value);
      return true;
    }
    case Entry::Type::String:
      SetString(entry.key, entry.text);
      return true;
  }
  return false;
}

bool KeyValueStore::HasKey(std::string_view key) {
  return impl_->Has(key);
}

uint64_t KeyValueStore::WriteCount() const {
  return impl_->writes;
}

bool KeyValueStore::IsPersistent() const {
  // Each test rules out a different case: a store in memory has no file, a failed open has no
  // connection, and a copy of an unwritable file has both.
  return !impl_->file.empty() && impl_->IsOpen() && !impl_->readOnly;
}
bool KeyValueStore::IsReadOnly() const {
  // False for a store kept in memory only as well, so this alone does not tell whether progress is
  // saved.
  return impl_->readOnly;
}
const fs::path& KeyValueStore::FilePath() const {
  return impl_->file;
}
const fs::path& KeyValueStore::MovedAsidePath() const {
  return impl_->movedAside;
}

}  // namespace wh
