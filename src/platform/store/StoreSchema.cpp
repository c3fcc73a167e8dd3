/*
 * Decides whether an open SQLite connection holds a usable store, and creates the table when the
 * database is empty and may be written. Check wraps the work in one transaction; CheckOrCreate
 * goes from integrity to schema version to table layout and stops at the first problem. Failed
 * SQLite calls are sorted by result code through FromSqlite, while readable but wrong content
 * becomes NotAStore, the kind that lets the file be moved aside.
 */
#include "platform/store/StoreSchema.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/BusyRetry.h"
#include "platform/store/StoreConnection.h"

namespace wh {
namespace {

// The value column has no declared type, so SQLite keeps integers, floats and text as they were
// bound instead of converting them.
constexpr const char* kCreateSql =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
constexpr std::array<const char*, 3> kColumns = {"key", "type", "value"};

// Runs a statement with no parameters and hands every row to `row`.
template <typename RowFn>
int ForEachRow(sqlite3* db, const char* sql, RowFn&& row) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

StoreProblem NotAStore(std::string text) {
  return StoreProblem::Of(StoreProblem::Kind::NotAStore, std::move(text));
}

StoreProblem CheckIntegrity(sqlite3* db) {
  std::vector<std::string> check;
  const int rc = ForEachRow(db, "PRAGMA quick_check", [&](sqlite3_stmt* stmt) {
    check.push_back(StoreConnection::ColumnText(stmt, 0));
  });
  if (rc != SQLITE_OK) return StoreProblem::FromSqlite(db, rc, "cannot read it");
  // A sound database yields a single row reading "ok"; otherwise the rows describe the damage and
  // the first goes into the message.
  if (check.size() != 1 || check[0] != "ok") {
    return NotAStore(fmt::format("integrity check failed: {}", check.empty() ? "" : check[0]));
  }
  return {};
}

StoreProblem CheckTable(sqlite3* db) {
  std::vector<std::pair<std::string, bool>> columns;  // name, part of the primary key
  const int rc = ForEachRow(db, "PRAGMA table_info(kv)", [&](sqlite3_stmt* stmt) {
    columns.emplace_back(StoreConnection::ColumnText(stmt, 1), sqlite3_column_int(stmt, 5) != 0);
  });
  if (rc != SQLITE_OK) return StoreProblem::FromSqlite(db, rc, "cannot read its table");
  bool shapeOk = columns.size() == kColumns.size();
  // A missing table gives no rows, so 0 differs from 3 and the loop is skipped; the size test also
  // keeps the index within kColumns. Only the first column may belong to the primary key.
  for (size_t i = 0; shapeOk && i < columns.size(); ++i) {
    shapeOk = columns[i].first == kColumns[i] && columns[i].second == (i == 0);
  }
  if (!shapeOk) return NotAStore("its key-value table is missing or has the wrong columns");
  return {};
}

// Everything but the integrity check, inside the caller's transaction.
StoreProblem CheckOrCreate(sqlite3* db, bool writable) {
  if (StoreProblem problem = CheckIntegrity(db)) return problem;

  int version = -1;
  int rc = ForEachRow(db, "PRAGMA user_version",
                      [&](sqlite3_stmt* stmt) { version = sqlite3_column_int(stmt, 0); });
  if (rc != SQLITE_OK) return StoreProblem::FromSqlite(db, rc, "cannot read its schema version");
  if (version > StoreSchema::kVersion) {
    return NotAStore(fmt::format(
        "it was written by a newer version of the game (schema version {}, this build knows {})",
        version, StoreSchema::kVersion));
  }

  std::vector<std::string> tables;
  rc = ForEachRow(
      db, "SELECT name FROM sqlite_schema WHERE type = 'table'",
      [&](sqlite3_stmt* stmt) { tables.push_back(StoreConnection::ColumnText(stmt, 0)); });
  if (rc != SQLITE_OK) return StoreProblem::FromSqlite(db, rc, "cannot list its tables");

  // A new database has user_version 0, so 0 without tables means empty, and 0 with tables means
  // another program's file.
  if (version != 0) return CheckTable(db);
  if (!tables.empty()) {
    return NotAStore(
        fmt::format("it is an SQLite file of something else (table \"{}\")", tables.front()));
  }
  // An empty database passes without a table; OpenCopyOf checks its writable copy again, which
  // creates one.
  if (!writable) return {};
  // Both statements run in the caller's transaction, so the table cannot land without its version;
  // a table at version 0 would be rejected as foreign on the next open.
  const std::string create =
      fmt::format("{}; PRAGMA user_version = {}", kCreateSql, StoreSchema::kVersion);
  rc = Exec(db, create.c_str());
  if (rc != SQLITE_OK) return StoreProblem::FromSqlite(db, rc, "cannot create the table");
  return {};
}

}  // namespace

StoreProblem StoreSchema::Check(sqlite3* db, bool writable) {
  // Immediate: the write lock is taken before the first read, so what is read stays true until
  // the table is made and no other process can create it in between.
  int rc = BusyRetry::Run([&] { return Exec(db, writable ? "BEGIN IMMEDIATE" : "BEGIN"); });
  if (rc != SQLITE_OK) return StoreProblem::FromSqlite(db, rc, "cannot read it");
  StoreProblem problem = CheckOrCreate(db, writable);
  if (!problem) {
    rc = BusyRetry::Run([&] { return Exec(db, "COMMIT"); });
    if (rc != SQLITE_OK) problem = StoreProblem::FromSqlite(db, rc, "cannot create the table");
  }
  // Also reached when COMMIT fails, which can leave the transaction open on the connection.
  if (problem) Exec(db, "ROLLBACK");
  return problem;
}

}  // namespace wh
