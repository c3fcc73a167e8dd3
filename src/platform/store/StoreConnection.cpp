#include "platform/store/StoreConnection.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <limits>

#include "platform/store/BusyRetry.h"
#include "platform/store/StoreSchema.h"

namespace wh {
namespace {

namespace fs = std::filesystem;
using Kind = StoreProblem::Kind;

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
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

}  // namespace

std::string StoreConnection::ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  const int size = sqlite3_column_bytes(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

void StoreConnection::Close() {
  for (sqlite3_stmt* stmt : {get_, set_, has_}) sqlite3_finalize(stmt);
  get_ = set_ = has_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

StoreProblem StoreConnection::Connect(const char* where, int flags) {
  const int rc = sqlite3_open_v2(where, &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    StoreProblem problem = StoreProblem::FromSqlite(db_, rc, "cannot open it");
    if (problem.kind == Kind::NotWritable) problem.kind = Kind::Inaccessible;
    Close();
    return problem;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, static_cast<int>(BusyRetry::kTimeout.count()));
  return {};
}

StoreProblem StoreConnection::OpenReadWrite(const fs::path& where) {
  StoreProblem problem = Connect(where.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  opened_ = FileIdentity::Of(where);
  // SQLite falls back to reading a file it may not write without saying so.
  if (!problem && sqlite3_db_readonly(db_, "main") == 1) {
    problem = StoreProblem::Of(Kind::NotWritable, "SQLite may only read it");
  }
  if (!problem) problem = StoreSchema::Check(db_, true);
  if (!problem) problem = UseWriteAheadLog();
  if (!problem) problem = Prepare();
  if (problem) Close();
  return problem;
}

StoreProblem StoreConnection::UseWriteAheadLog() {
  // Switching an existing file to the log needs it to itself for a moment; once switched,
  // the mode is kept in the file and asking again costs nothing.
  int rc = BusyRetry::Run([&] { return Exec(db_, "PRAGMA journal_mode = WAL"); });
  if (rc == SQLITE_OK) rc = Exec(db_, "PRAGMA synchronous = FULL");
  return rc == SQLITE_OK ? StoreProblem{} : StoreProblem::FromSqlite(db_, rc, "cannot set it up");
}

StoreProblem StoreConnection::OpenMemory() {
  StoreProblem problem = Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!problem) problem = StoreSchema::Check(db_, true);
  if (!problem) problem = Prepare();
  if (problem) Close();
  return problem;
}

StoreProblem StoreConnection::OpenCopyOf(const fs::path& where) {
  StoreConnection source;
  StoreProblem problem = source.Connect(where.c_str(), SQLITE_OPEN_READONLY);
  if (!problem) problem = StoreSchema::Check(source.db_, false);
  if (problem.kind == Kind::NotWritable) {
    // A store in write-ahead-log mode is read through a shared-memory index beside it, which
    // cannot be made where nothing may be written. Without it SQLite cannot follow other
    // processes' locks, so the file is read as it lies (anyone able to write it would have
    // made the index).
    source.Close();
    problem = source.Connect(ImmutableUri(where).c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!problem) problem = StoreSchema::Check(source.db_, false);
  }
  if (!problem) problem = Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (problem) return problem;
  sqlite3_backup* copy = sqlite3_backup_init(db_, "main", source.db_, "main");
  int rc = copy ? BusyRetry::Run([&] { return sqlite3_backup_step(copy, -1); }) : SQLITE_ERROR;
  if (copy) sqlite3_backup_finish(copy);
  if (rc != SQLITE_DONE) problem = StoreProblem::FromSqlite(db_, rc, "cannot read it");
  // Checked again in memory, where an empty file's copy gets its table.
  if (!problem) problem = StoreSchema::Check(db_, true);
  if (!problem) problem = Prepare();
  if (problem) Close();
  return problem;
}

StoreProblem StoreConnection::Prepare() {
  struct Statement {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  for (const Statement& s : {
           Statement{&get_, "SELECT type, value FROM kv WHERE key = ?1"},
           Statement{&set_, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)"},
           Statement{&has_, "SELECT 1 FROM kv WHERE key = ?1"},
       }) {
    int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) return StoreProblem::FromSqlite(db_, rc, "cannot prepare its statements");
  }
  return {};
}

void StoreConnection::Begin() {
  if (transactionDepth_++ > 0 || !db_) return;
  const int rc = BusyRetry::Run([&] { return Exec(db_, "BEGIN IMMEDIATE"); });
  transactionOpen_ = rc == SQLITE_OK;
  if (!transactionOpen_) {
    // The writes still go ahead, each on its own.
    Log::Error("Progress store: cannot start saving an event: {}", sqlite3_errmsg(db_));
  }
}

void StoreConnection::Commit() {
  if (--transactionDepth_ > 0 || !transactionOpen_) return;
  transactionOpen_ = false;
  const int rc = BusyRetry::Run([&] { return Exec(db_, "COMMIT"); });
  if (rc != SQLITE_OK) {
    Log::Error("Progress store: cannot save an event's changes: {}", sqlite3_errmsg(db_));
    Exec(db_, "ROLLBACK");
  }
}

bool StoreConnection::BindKey(sqlite3_stmt* stmt, std::string_view key) {
  if (key.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Log::Error("Progress store: a key of {} bytes is too long", key.size());
    return false;
  }
  return sqlite3_bind_text(stmt, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC) ==
         SQLITE_OK;
}

int StoreConnection::Step(sqlite3_stmt* stmt) {
  if (transactionOpen_) return sqlite3_step(stmt);
  return BusyRetry::Run([&] {
    const int rc = sqlite3_step(stmt);
    if (BusyRetry::IsBusy(rc)) sqlite3_reset(stmt);  // keeps the bindings for the next try
    return rc;
  });
}
bool StoreConnection::Has(std::string_view key) {
  if (!has_) return false;
  bool found = false;
  if (BindKey(has_, key)) {
    const int rc = Step(has_);
    found = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      Log::Error("Progress store: cannot look up key \"{}\": {}", key, sqlite3_errmsg(db_));
    }
  }
  sqlite3_reset(has_);
  sqlite3_clear_bindings(has_);
  return found;
}

}  // namespace wh
