// Why a file cannot serve as the progress store, sorted by what may be done about it.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace wh {

struct StoreProblem {
  enum class Kind {
    None,
    Busy,          // another process holds the file longer than we wait
    NotWritable,   // the file or its directory may be read but not changed
    Inaccessible,  // the disk, the system or SQLite failed: nothing says the file is bad
    NotAStore,     // the file itself is damaged, foreign or from a newer game
  };

  Kind kind = Kind::None;
  std::string text;

  explicit operator bool() const { return kind != Kind::None; }
  // Only a file that really is not a store of ours may be moved aside; every other problem
  // leaves it exactly where and as it is.
  bool JustifiesMovingAside() const { return kind == Kind::NotAStore; }

  static StoreProblem Of(Kind kind, std::string text) {
    return StoreProblem{kind, std::move(text)};
  }
  // Sorts an SQLite result code; `doing` says what failed ("cannot read it").
  static StoreProblem FromSqlite(sqlite3* db, int rc, std::string_view doing);
};

}  // namespace wh
