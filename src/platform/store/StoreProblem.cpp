#include "platform/store/StoreProblem.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace wh {

StoreProblem StoreProblem::FromSqlite(sqlite3* db, int rc, std::string_view doing) {
  Kind kind = Kind::Inaccessible;
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      kind = Kind::Busy;
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      kind = Kind::NotWritable;
      break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      kind = Kind::NotAStore;
      break;
    default:  // I/O, a full disk, no memory, cannot open: the file may well be fine
      break;
  }
  // The connection's message is only about this failure when it carries the same code.
  const char* message =
      db && sqlite3_extended_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return Of(kind, fmt::format("{}: {}", doing, message));
}

}  // namespace wh
