// SQLite behind the key-value store: one table of (key, type, value), statements prepared once.
// Files use write-ahead logging with synchronous=FULL: a commit is on disk when the call returns,
// costs one sync, and readers in other processes never block it.
#include "platform/store/KeyValueStore.h"

#include <fmt/std.h>  // formatting of std::filesystem::path
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>  // access

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/BusyRetry.h"
#include "platform/store/StoreFileAside.h"
#include "platform/store/StoreProblem.h"
#include "platform/store/StoreSchema.h"

namespace wh {
namespace {

namespace fs = std::filesystem;
using Kind = StoreProblem::Kind;

// The type column; stored values keep the type they were written with.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

// A string_view may have a null data pointer, which SQLite would bind as NULL, not "".
const char* TextData(std::string_view text) {
  return text.data() ? text.data() : "";
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  int size = sqlite3_column_bytes(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Why `file` (which exists) may not be written, or empty when it may. The directory counts:
// the log and journal files live beside the store.
std::string WhyNotWritable(const fs::path& file) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (const fs::path& path : {file, dir}) {
    if (access(path.c_str(), W_OK) != 0) {
      return fmt::format("{}: {}", path == file ? "the file" : "its directory",
                         std::strerror(errno));
    }
  }
  return {};
}

// "file:<path>?immutable=1", the path percent-encoded where a URI needs it.
std::string ImmutableUri(const fs::path& file) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri + "?immutable=1";
}

// Which file a path names, to notice when another process replaced it under us.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
  static FileIdentity Of(const fs::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return {};
    return {info.st_dev, info.st_ino};
  }
};

}  // namespace

struct KeyValueStore::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  fs::path file;
  fs::path movedAside;
  bool readOnly = false;
  FileIdentity opened;  // the file the connection was made to
  int transactionDepth = 0;
  bool transactionOpen = false;  // the outermost Transaction managed to begin

  ~Impl() { Close(); }

  void Close() {
    for (sqlite3_stmt* stmt : {get, set, has}) sqlite3_finalize(stmt);
    get = set = has = nullptr;
    sqlite3_close_v2(db);
    db = nullptr;
  }

  StoreProblem Connect(const char* where, int flags) {
    const int rc = sqlite3_open_v2(where, &db, flags, nullptr);
    if (rc != SQLITE_OK) {
      StoreProblem problem = StoreProblem::FromSqlite(db, rc, "cannot open it");
      if (problem.kind == Kind::NotWritable) problem.kind = Kind::Inaccessible;
      Close();
      return problem;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(BusyRetry::kTimeout.count()));
    return {};
  }

  // The store in `file`, read and written in place.
  StoreProblem OpenReadWrite(const fs::path& where) {
    StoreProblem problem = Connect(where.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    opened = FileIdentity::Of(where);
    // SQLite falls back to reading a file it may not write without saying so.
    if (!problem && sqlite3_db_readonly(db, "main") == 1) {
      problem = StoreProblem::Of(Kind::NotWritable, "SQLite may only read it");
    }
    if (!problem) problem = StoreSchema::Check(db, true);
    if (!problem) problem = UseWriteAheadLog();
    if (!problem) problem = Prepare();
    if (problem) Close();
    return problem;
  }

  StoreProblem UseWriteAheadLog() {
    // Switching an existing file to the log needs it to itself for a moment; once switched,
    // the mode is kept in the file and asking again costs nothing.
    int rc = BusyRetry::Run([&] { return Exec(db, "PRAGMA journal_mode = WAL"); });
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous = FULL");
    return rc == SQLITE_OK ? StoreProblem{} : StoreProblem::FromSqlite(db, rc, "cannot set it up");
  }

  StoreProblem OpenMemory() {
    StoreProblem problem = Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!problem) problem = StoreSchema::Check(db, true);
    if (!problem) problem = Prepare();
    if (problem) Close();
    return problem;
  }

  // A copy in memory of the store in `where`, which is only read.
  StoreProblem OpenCopyOf(const fs::path& where) {
    Impl source;
    StoreProblem problem = source.Connect(where.c_str(), SQLITE_OPEN_READONLY);
    if (!problem) problem = StoreSchema::Check(source.db, false);
    if (problem.kind == Kind::NotWritable) {
      // A store in write-ahead-log mode is read through a shared-memory index beside it, which
      // cannot be made where nothing may be written. Without it SQLite cannot follow other
      // processes' locks, so the file is read as it lies (anyone able to write it would have
      // made the index).
      source.Close();
      problem = source.Connect(ImmutableUri(where).c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
      if (!problem) problem = StoreSchema::Check(source.db, false);
    }
    if (!problem) problem = Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (problem) return problem;
    sqlite3_backup* copy = sqlite3_backup_init(db, "main", source.db, "main");
    int rc = copy ? BusyRetry::Run([&] { return sqlite3_backup_step(copy, -1); }) : SQLITE_ERROR;
    if (copy) sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE) problem = StoreProblem::FromSqlite(db, rc, "cannot read it");
    // Checked again in memory, where an empty file's copy gets its table.
    if (!problem) problem = StoreSchema::Check(db, true);
    if (!problem) problem = Prepare();
    if (problem) Close();
    return problem;
  }

  StoreProblem Prepare() {
    struct Statement {
      sqlite3_stmt** stmt;
      const char* sql;
    };
    for (const Statement& s : {
             Statement{&get, "SELECT type, value FROM kv WHERE key = ?1"},
             Statement{&set, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)"},
             Statement{&has, "SELECT 1 FROM kv WHERE key = ?1"},
         }) {
      int rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
      if (rc != SQLITE_OK) return StoreProblem::FromSqlite(db, rc, "cannot prepare its statements");
    }
    return {};
  }

  void Begin() {
    if (transactionDepth++ > 0 || !db) return;
    const int rc = BusyRetry::Run([&] { return Exec(db, "BEGIN IMMEDIATE"); });
    transactionOpen = rc == SQLITE_OK;
    if (!transactionOpen) {
      // The writes still go ahead, each on its own.
      Log::Error("Progress store: cannot start saving an event: {}", sqlite3_errmsg(db));
    }
  }

  void Commit() {
    if (--transactionDepth > 0 || !transactionOpen) return;
    transactionOpen = false;
    const int rc = BusyRetry::Run([&] { return Exec(db, "COMMIT"); });
    if (rc != SQLITE_OK) {
      Log::Error("Progress store: cannot save an event's changes: {}", sqlite3_errmsg(db));
      Exec(db, "ROLLBACK");
    }
  }

  bool BindKey(sqlite3_stmt* stmt, std::string_view key) {
    if (key.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
      Log::Error("Progress store: a key of {} bytes is too long", key.size());
      return false;
    }
    return sqlite3_bind_text(stmt, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC) ==
           SQLITE_OK;
  }

  // Steps a statement; outside a transaction another process may hold the file for a moment.
  int Step(sqlite3_stmt* stmt) {
    if (transactionOpen) return sqlite3_step(stmt);
    return BusyRetry::Run([&] {
      const int rc = sqlite3_step(stmt);
      if (BusyRetry::IsBusy(rc)) sqlite3_reset(stmt);  // keeps the bindings for the next try
      return rc;
    });
  }

  // Steps the lookup for `key`; on a row of type `type` calls `read` with the statement.
  template <typename ReadFn>
  void Lookup(std::string_view key, ValueType type, ReadFn&& read) {
    if (!get) return;
    if (BindKey(get, key)) {
      int rc = Step(get);
      if (rc == SQLITE_ROW) {
        if (sqlite3_column_int(get, 0) == static_cast<int>(type)) read(get);
      } else if (rc != SQLITE_DONE) {
        Log::Error("Progress store: cannot read key \"{}\": {}", key, sqlite3_errmsg(db));
      }
    }
    sqlite3_reset(get);
    sqlite3_clear_bindings(get);
  }

  // Binds the value as parameter 3 through `bindValue`, then writes the row.
  template <typename BindFn>
  void Store(std::string_view key, ValueType type, BindFn&& bindValue) {
    if (!set) return;
    int rc = BindKey(set, key) ? SQLITE_OK : SQLITE_TOOBIG;
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(set, 2, static_cast<int>(type));
    if (rc == SQLITE_OK) rc = bindValue(set);
    if (rc == SQLITE_OK) rc = Step(set);
    if (rc != SQLITE_DONE) {
      Log::Error("Progress store: cannot write key \"{}\": {}", key,
                 rc == SQLITE_TOOBIG ? "too long" : sqlite3_errmsg(db));
    }
    sqlite3_reset(set);
    sqlite3_clear_bindings(set);
  }
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyValueStore::~KeyValueStore() = default;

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

std::unique_ptr<KeyValueStore> KeptInMemory(const fs::path& file, std::string_view why) {
  Log::Error(
      "Progress store {}: {}; it is left untouched and progress is kept in memory only "
      "for this run",
      file, why);
  return KeyValueStore::OpenInMemory();
}

}  // namespace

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
    if (look == 0 && !(FileIdentity::Of(file) == impl->opened)) continue;
    return ReplaceUnusable(file, problem.text);
  }
  return KeptInMemory(file, "another process keeps replacing it");
}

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
    memory->impl_->movedAside = aside;
    return memory;
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

fs::path KeyValueStore::DefaultDataDir() {
  // Relative values are ignored, as the XDG base directory rules ask.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return fs::path(xdg) / "wheelhaven";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return fs::path(home) / ".local" / "share" / "wheelhaven";
  Log::Warning("Neither XDG_DATA_HOME nor HOME is set; keeping progress in ./wheelhaven-data");
  return fs::path("wheelhaven-data");
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) {
  int result = defaultValue;
  impl_->Lookup(key, ValueType::Int, [&](sqlite3_stmt* stmt) {
    const sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
    using Limits = std::numeric_limits<int>;
    result = static_cast<int>(std::clamp<sqlite3_int64>(value, Limits::min(), Limits::max()));
  });
  return result;
}

std::optional<std::string> KeyValueStore::ValueAsText(std::string_view key) {
  std::optional<std::string> text;
  impl_->Lookup(key, ValueType::Int,
                [&](sqlite3_stmt* stmt) { text = std::to_string(sqlite3_column_int64(stmt, 1)); });
  if (!text) {
    impl_->Lookup(key, ValueType::Float, [&](sqlite3_stmt* stmt) {
      text = fmt::format("{}", static_cast<float>(sqlite3_column_double(stmt, 1)));
    });
  }
  if (!text) {
    impl_->Lookup(key, ValueType::String, [&](sqlite3_stmt* stmt) { text = ColumnText(stmt, 1); });
  }
  return text;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
  float result = defaultValue;
  impl_->Lookup(key, ValueType::Float, [&](sqlite3_stmt* stmt) {
    result = static_cast<float>(sqlite3_column_double(stmt, 1));
  });
  return result;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
  std::string result(defaultValue);
  impl_->Lookup(key, ValueType::String, [&](sqlite3_stmt* stmt) { result = ColumnText(stmt, 1); });
  return result;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  impl_->Store(key, ValueType::Int,
               [&](sqlite3_stmt* stmt) { return sqlite3_bind_int64(stmt, 3, value); });
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    // SQLite would store NaN as NULL; keep the previous value rather than lose it.
    Log::Warning("Progress store: not writing NaN to key \"{}\"", key);
    return;
  }
  impl_->Store(key, ValueType::Float,
               [&](sqlite3_stmt* stmt) { return sqlite3_bind_double(stmt, 3, value); });
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (value.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Log::Error("Progress store: a value of {} bytes for key \"{}\" is too long", value.size(), key);
    return;
  }
  impl_->Store(key, ValueType::String, [&](sqlite3_stmt* stmt) {
    return sqlite3_bind_text(stmt, 3, TextData(value), static_cast<int>(value.size()),
                             SQLITE_STATIC);
  });
}

bool KeyValueStore::HasKey(std::string_view key) {
  sqlite3_stmt* has = impl_->has;
  if (!has) return false;
  bool found = false;
  if (impl_->BindKey(has, key)) {
    int rc = impl_->Step(has);
    found = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      Log::Error("Progress store: cannot look up key \"{}\": {}", key, sqlite3_errmsg(impl_->db));
    }
  }
  sqlite3_reset(has);
  sqlite3_clear_bindings(has);
  return found;
}

bool KeyValueStore::IsPersistent() const {
  return !impl_->file.empty() && impl_->db && !impl_->readOnly;
}
bool KeyValueStore::IsReadOnly() const {
  return impl_->readOnly;
}
const fs::path& KeyValueStore::FilePath() const {
  return impl_->file;
}
const fs::path& KeyValueStore::MovedAsidePath() const {
  return impl_->movedAside;
}

}  // namespace wh
