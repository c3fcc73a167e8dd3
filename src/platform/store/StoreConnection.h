// One SQLite connection behind the key-value store: a file read and written in place, a copy of
// one in memory, or an empty store in memory; its prepared statements, transactions, and the
// retries while another process holds the file. Files use write-ahead logging with
// synchronous=FULL: a commit is on disk when it returns, costs one sync, and readers in other
// processes never block it.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/store/StoreProblem.h"

namespace wh {

// The type column; stored values keep the type they were written with.
enum class StoredType : int { Int = 0, Float = 1, String = 2 };

// Which file a path names, to notice when another process replaced it under us.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
  static FileIdentity Of(const std::filesystem::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return {};
    return {info.st_dev, info.st_ino};
  }
};

class StoreConnection {
 public:
  StoreConnection() = default;
  ~StoreConnection() { Close(); }
  StoreConnection(const StoreConnection&) = delete;
  StoreConnection& operator=(const StoreConnection&) = delete;

  // The store in `where`, read and written in place.
  StoreProblem OpenReadWrite(const std::filesystem::path& where);
  // A copy in memory of the store in `where`, which is only read.
  StoreProblem OpenCopyOf(const std::filesystem::path& where);
  StoreProblem OpenMemory();
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  // The file the connection was made to, to notice another process replacing it.
  const FileIdentity& Opened() const { return opened_; }

  // Transactions nest; only the outermost one commits.
  void Begin();
  void Commit();

  static std::string ColumnText(sqlite3_stmt* stmt, int column);
  // A string_view may have a null data pointer, which SQLite would bind as NULL, not "".
  static const char* TextData(std::string_view text) { return text.data() ? text.data() : ""; }

  // Steps the lookup for `key`; on a row of type `type` calls `read` with the statement.
  template <typename ReadFn>
  void Lookup(std::string_view key, StoredType type, ReadFn&& read) {
    if (!get_) return;
    if (BindKey(get_, key)) {
      int rc = Step(get_);
      if (rc == SQLITE_ROW) {
        if (sqlite3_column_int(get_, 0) == static_cast<int>(type)) read(get_);
      } else if (rc != SQLITE_DONE) {
        Log::Error("Progress store: cannot read key \"{}\": {}", key, sqlite3_errmsg(db_));
      }
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
  }

  // Binds the value as parameter 3 through `bindValue`, then writes the row.
  template <typename BindFn>
  void Store(std::string_view key, StoredType type, BindFn&& bindValue) {
    if (!set_) return;
    int rc = BindKey(set_, key) ? SQLITE_OK : SQLITE_TOOBIG;
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(set_, 2, static_cast<int>(type));
    if (rc == SQLITE_OK) rc = bindValue(set_);
    if (rc == SQLITE_OK) rc = Step(set_);
    if (rc != SQLITE_DONE) {
      Log::Error("Progress store: cannot write key \"{}\": {}", key,
                 rc == SQLITE_TOOBIG ? "too long" : sqlite3_errmsg(db_));
    }
    sqlite3_reset(set_);
    sqlite3_clear_bindings(set_);
  }

  bool Has(std::string_view key);
  // Every row in key order, as (key, type, value as text); floats in their shortest exact form.
  template <typename RowFn>
  void ForEachRow(RowFn&& row);

 private:
  StoreProblem Connect(const char* where, int flags);
  StoreProblem UseWriteAheadLog();
  StoreProblem Prepare();
  bool BindKey(sqlite3_stmt* stmt, std::string_view key);
  // Steps a statement; outside a transaction another process may hold the file for a moment.
  int Step(sqlite3_stmt* stmt);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  FileIdentity opened_;
  int transactionDepth_ = 0;
  bool transactionOpen_ = false;  // the outermost transaction managed to begin
};

template <typename RowFn>
void StoreConnection::ForEachRow(RowFn&& row) {
  if (!db_) return;
  sqlite3_stmt* stmt = nullptr;
  // Listing is rare (replays, tools): a one-off statement is enough.
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv ORDER BY key", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    Log::Error("Progress store: cannot list its keys: {}", sqlite3_errmsg(db_));
    return;
  }
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto type = static_cast<StoredType>(sqlite3_column_int(stmt, 1));
    row(ColumnText(stmt, 0), type, stmt);
  }
  if (rc != SQLITE_DONE)
    Log::Error("Progress store: cannot list its keys: {}", sqlite3_errmsg(db_));
  sqlite3_finalize(stmt);
}

}  // namespace wh
