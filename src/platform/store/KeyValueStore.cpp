// SQLite behind the key-value store: one table of (key, type, value), statements prepared once,
// autocommit with synchronous=FULL so that a write is on disk when the call returns.
#include "platform/store/KeyValueStore.h"

#include <fcntl.h>  // AT_FDCWD
#include <fmt/std.h>  // formatting of std::filesystem::path
#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>  // renameat2
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace wh {
namespace {

namespace fs = std::filesystem;

// The type column; stored values keep the type they were written with.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

constexpr const char* kCreateSql =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
constexpr std::array<const char*, 3> kColumns = {"key", "type", "value"};
// How long to wait for another process that holds the file's lock before giving up.
constexpr int kBusyTimeoutMs = 2000;

// A string_view may have a null data pointer, which SQLite would bind as NULL, not "".
const char* TextData(std::string_view text) {
  return text.data() ? text.data() : "";
}

bool IsBusy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Why a freshly opened connection cannot serve as the store; empty when it can.
struct Problem {
  std::string text;
  bool busy = false;  // another process holds the file: not the file's fault
  explicit operator bool() const { return !text.empty(); }
};

Problem Fail(sqlite3* db, int rc, std::string_view doing) {
  return Problem{fmt::format("{}: {}", doing, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)),
                 IsBusy(rc)};
}

// Runs a statement with no parameters and hands every row's first column to `row`.
template <typename RowFn>
int ForEachRow(sqlite3* db, const char* sql, RowFn&& row) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  int size = sqlite3_column_bytes(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

// Checks that `db` holds a store of ours (or nothing yet, in which case the table is made).
Problem Validate(sqlite3* db, bool inMemory) {
  std::vector<std::string> check;
  int rc = ForEachRow(db, "PRAGMA quick_check",
                      [&](sqlite3_stmt* stmt) { check.push_back(ColumnText(stmt, 0)); });
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read it");
  if (check.size() != 1 || check[0] != "ok") {
    return Problem{fmt::format("integrity check failed: {}", check.empty() ? "" : check[0])};
  }

  if (!inMemory && sqlite3_db_readonly(db, "main") == 1) {
    return Problem{"it is read-only"};
  }

  int version = -1;
  rc = ForEachRow(db, "PRAGMA user_version",
                  [&](sqlite3_stmt* stmt) { version = sqlite3_column_int(stmt, 0); });
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read its schema version");
  if (version > KeyValueStore::kSchemaVersion) {
    return Problem{fmt::format(
        "it was written by a newer version of the game (schema version {}, this build knows {})",
        version, KeyValueStore::kSchemaVersion)};
  }

  std::vector<std::string> tables;
  rc = ForEachRow(db, "SELECT name FROM sqlite_schema WHERE type = 'table'",
                  [&](sqlite3_stmt* stmt) { tables.push_back(ColumnText(stmt, 0)); });
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot list its tables");

  if (version == 0) {
    if (!tables.empty()) {
      return Problem{
          fmt::format("it is an SQLite file of something else (table \"{}\")", tables.front())};
    }
    std::string sql = fmt::format("BEGIN; {}; PRAGMA user_version = {}; COMMIT;", kCreateSql,
                                  KeyValueStore::kSchemaVersion);
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Problem problem = Fail(db, rc, "cannot create the table");
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return problem;
    }
    return {};
  }

  std::vector<std::pair<std::string, bool>> columns;  // name, part of the primary key
  rc = ForEachRow(db, "PRAGMA table_info(kv)", [&](sqlite3_stmt* stmt) {
    columns.emplace_back(ColumnText(stmt, 1), sqlite3_column_int(stmt, 5) != 0);
  });
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read its table");
  bool shapeOk = columns.size() == kColumns.size();
  for (size_t i = 0; shapeOk && i < columns.size(); ++i) {
    shapeOk = columns[i].first == kColumns[i] && columns[i].second == (i == 0);
  }
  if (!shapeOk) return Problem{"its key-value table is missing or has the wrong columns"};
  return {};
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames without replacing anything already at `to`. Returns 0 or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse to replace by itself; check first instead.
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves `file` to "<name>.corrupt-<time>[-n]". Returns the new path, or an empty one with
// `error` set. (SQLite has already dealt with any journal beside it while opening.)
fs::path MoveAside(const fs::path& file, std::string* error) {
  std::string base = file.filename().string() + ".corrupt-" + TimeStamp();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    fs::path target =
        file.parent_path() / (attempt == 0 ? base : fmt::format("{}-{}", base, attempt));
    int err = RenameNoReplace(file, target);
    if (err == EEXIST) continue;
    if (err != 0) {
      *error = std::strerror(err);
      return {};
    }
    return target;
  }
  *error = "every name for the moved-aside copy is taken";
  return {};
}

}  // namespace

struct KeyValueStore::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  fs::path file;
  fs::path movedAside;

  ~Impl() { Close(); }

  void Close() {
    for (sqlite3_stmt* stmt : {get, set, has}) sqlite3_finalize(stmt);
    get = set = has = nullptr;
    sqlite3_close_v2(db);
    db = nullptr;
  }

  // Opens `where` (a file name or ":memory:") and readies the statements.
  Problem Open(const std::string& where, bool inMemory) {
    int rc =
        sqlite3_open_v2(where.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      Problem problem = Fail(db, rc, "cannot open it");
      Close();
      return problem;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    Problem problem = Validate(db, inMemory);
    if (!problem) {
      const char* pragmas = inMemory ? "PRAGMA synchronous = FULL"
                                     : "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL";
      rc = sqlite3_exec(db, pragmas, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) problem = Fail(db, rc, "cannot set it up");
    }
    if (!problem) problem = Prepare();
    if (problem) Close();
    return problem;
  }

  Problem Prepare() {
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
      if (rc != SQLITE_OK) return Fail(db, rc, "cannot prepare its statements");
    }
    return {};
  }

  bool BindKey(sqlite3_stmt* stmt, std::string_view key) {
    if (key.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
      Log::Error("Progress store: a key of {} bytes is too long", key.size());
      return false;
    }
    return sqlite3_bind_text(stmt, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC) ==
           SQLITE_OK;
  }

  // Steps the lookup for `key`; on a row of type `type` calls `read` with the statement.
  template <typename ReadFn>
  void Lookup(std::string_view key, ValueType type, ReadFn&& read) {
    if (!get) return;
    if (BindKey(get, key)) {
      int rc = sqlite3_step(get);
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
    if (rc == SQLITE_OK) rc = sqlite3_step(set);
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

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  auto impl = std::make_unique<Impl>();
  if (Problem problem = impl->Open(":memory:", true)) {
    // Nothing is left to fall back on: the store answers every read with its default.
    Log::Error("Progress store: cannot create a store in memory ({}); nothing will be kept",
               problem.text);
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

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

  auto impl = std::make_unique<Impl>();
  impl->file = file;
  Problem problem = impl->Open(file.string(), false);
  if (!problem) return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));

  if (problem.busy) {
    Log::Error(
        "Progress store {} is in use by another process ({}); progress is kept in memory "
        "only for this run",
        file, problem.text);
    return OpenInMemory();
  }
  if (!fs::exists(fs::symlink_status(file, ec))) {
    Log::Error(
        "Progress store: cannot create {} ({}); progress is kept in memory only for this "
        "run",
        file, problem.text);
    return OpenInMemory();
  }

  std::string moveError;
  fs::path aside = MoveAside(file, &moveError);
  if (aside.empty()) {
    Log::Error(
        "Progress store {} is unusable ({}) and could not be moved aside ({}); it is left "
        "untouched and progress is kept in memory only for this run",
        file, problem.text, moveError);
    return OpenInMemory();
  }
  Log::Warning("Progress store {} is unusable ({}); moved it to {} and started a fresh store", file,
               problem.text, aside);

  impl = std::make_unique<Impl>();
  impl->file = file;
  impl->movedAside = aside;
  if (Problem again = impl->Open(file.string(), false)) {
    Log::Error(
        "Progress store: cannot create a fresh {} ({}); progress is kept in memory only "
        "for this run",
        file, again.text);
    auto memory = OpenInMemory();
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
    sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      result = static_cast<int>(value);
    }
  });
  return result;
}

std::optional<std::string> KeyValueStore::ValueAsText(std::string_view key) {
  std::optional<std::string> text;
  impl_->Lookup(key, ValueType::Int, [&](sqlite3_stmt* stmt) {
    text = std::to_string(sqlite3_column_int64(stmt, 1));
  });
  if (!text) {
    impl_->Lookup(key, ValueType::Float, [&](sqlite3_stmt* stmt) {
      text = fmt::format("{}", static_cast<float>(sqlite3_column_double(stmt, 1)));
    });
  }
  if (!text) impl_->Lookup(key, ValueType::String, [&](sqlite3_stmt* stmt) { text = ColumnText(stmt, 1); });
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
    int rc = sqlite3_step(has);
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
  return !impl_->file.empty() && impl_->db;
}
const fs::path& KeyValueStore::FilePath() const {
  return impl_->file;
}
const fs::path& KeyValueStore::MovedAsidePath() const {
  return impl_->movedAside;
}

}  // namespace wh
