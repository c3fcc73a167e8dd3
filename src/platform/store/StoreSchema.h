// Whether an SQLite file holds a progress store of ours, and the store's table made in an empty
// one. Several processes may open the same fresh file at once: the check and the creation run in
// one immediate transaction, so exactly one of them creates the table and the others find it.
#pragma once

#include "platform/store/StoreProblem.h"

struct sqlite3;

namespace wh {

class StoreSchema {
 public:
  // Written into the file's user_version; a file with a higher number is not ours to change.
  static constexpr int kVersion = 1;

  // Checks `db`'s integrity, version and table. With `writable`, an empty file gets the table;
  // without, the check only reads (and an empty file passes, holding nothing yet).
  static StoreProblem Check(sqlite3* db, bool writable);
};

}  // namespace wh
