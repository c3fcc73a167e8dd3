/*
 * Tests a key-value store kept in an SQLite file: typed values, copying by entries, defaults, and
 * opening files that are damaged, foreign, newer, unwritable or locked. Several tests work in
 * stages: one store writes and closes, the file is altered or its bytes noted, and a fresh store
 * opens the same path. Fixtures that the store would not make itself come from raw bytes or from
 * SQL run directly on the file. An unusable file must be moved aside unchanged and replaced by an
 * empty store. One that may not be written or is locked stays where it is, and the store reports
 * itself as not persistent.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>  // to build foreign and damaged fixture files
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <functional>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "state/ProgressStore.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace wh {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;

// Runs SQL on a file directly, outside the store.
void ExecRaw(const fs::path& file, const char* sql) {
  // Returns void because ASSERT_EQ leaves the function with a plain return. SQLite creates a
  // missing file on open, so this can also build a database from nothing. The directory must exist
  // already.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message stays null when the SQL succeeds, and sqlite3_free accepts null.
  sqlite3_free(error);
  sqlite3_close(db);
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  // The tests provoke warnings and errors on purpose. Only the console is silenced; LogCapture
  // must still see the messages, and TearDown turns the console back on for tests that follow.
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  TempDir dir_;
  // Built from dir_, so it must be declared after it. The directories "data" and "nested" do not
  // exist until a store is opened on this path.
  fs::path file_ = dir_ / "data" / "nested" / KeyValueStore::kFileName;
};

TEST_F(KeyValueStoreTest, ValuesOfEachTypeSurviveCloseAndReopen) {
  // The length is given because a string built from the literal alone would stop at the NUL and
  // hold just "a".
  const std::string withNul("a\0b", 3);
  {
    auto store = KeyValueStore::OpenFile(file_);  // creates the missing directories
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("TotalCash", 1250);
    store->SetInt("Min", INT_MIN);
    store->SetInt("Max", INT_MAX);
    store->SetFloat("MusicVolume", 0.1f);
    store->SetFloat("Negative", -3.75e-7f);
    store->SetString("Bus0", "Unlocked");
    store->SetString("Binary", withNul);
    store->SetString("Unicode", "Ørsted — 東京");
    store->SetString("Empty", "");
    store->SetInt("Overwritten", 1);
    store->SetInt("Overwritten", 2);
  }
  EXPECT_TRUE(fs::is_regular_file(file_));

  auto store = KeyValueStore::OpenFile(file_);
  EXPECT_TRUE(store->MovedAsidePath().empty());
  EXPECT_EQ(store->GetInt("TotalCash"), 1250);
  EXPECT_EQ(store->GetInt("Min"), INT_MIN);
  EXPECT_EQ(store->GetInt("Max"), INT_MAX);
  // Compared with EXPECT_EQ rather than a tolerance: the very same float must come back, not a
  // close one.
  EXPECT_EQ(store->GetFloat("MusicVolume"), 0.1f);
  EXPECT_EQ(store->GetFloat("Negative"), -3.75e-7f);
  EXPECT_EQ(store->GetString("Bus0"), "Unlocked");
  EXPECT_EQ(store->GetString("Binary"), withNul);
  EXPECT_EQ(store->GetString("Unicode"), "Ørsted — 東京");
  // An empty string is a stored value, not an absence, so the key exists and the default is not
  // used.
  EXPECT_TRUE(store->HasKey("Empty"));
  EXPECT_EQ(store->GetString("Empty", "default"), "");
  EXPECT_EQ(store->GetInt("Overwritten"), 2);
}

// A recorded run carries the store as entries and puts them into a store of its own.
TEST_F(KeyValueStoreTest, EntriesCopyEveryValueBitForBitAndRefuseTextOfAnotherType) {
  const std::string withNul("a\0b", 3);
  auto from = KeyValueStore::OpenInMemory();
  from->SetInt("Min", INT_MIN);
  from->SetFloat("Tenth", 0.1f);
  // The smallest positive float. Text with too few digits, or a conversion that flushes tiny
  // numbers to zero, would lose it.
  from->SetFloat("Tiny", 1.4e-45f);
  from->SetFloat("Odd", 0.123456789f);
  from->SetString("Binary", withNul);
  const std::vector<KeyValueStore::Entry> entries = from->Entries();
  ASSERT_EQ(entries.size(), 5u);
  // It was set last, so insertion order would have put "Min" here.
  EXPECT_EQ(entries.front().key, "Binary");  // in key order

  auto to = KeyValueStore::OpenInMemory();
  for (const auto& entry : entries) EXPECT_TRUE(to->Put(entry)) << entry.key;
  EXPECT_EQ(to->Entries(), entries);
  EXPECT_EQ(to->GetInt("Min"), INT_MIN);
  EXPECT_EQ(to->GetFloat("Odd"), 0.123456789f);
  EXPECT_EQ(to->GetFloat("Tiny"), 1.4e-45f);
  EXPECT_EQ(to->GetString("Binary"), withNul);

  using Type = KeyValueStore::Entry::Type;
  // A fraction, a number beyond INT_MAX (2147483647), a NaN and trailing text. The keys are ones
  // that already hold values, so the checks after the loop show that a refused entry leaves the
  // old value alone.
  for (const KeyValueStore::Entry& bad : {KeyValueStore::Entry{"Min", Type::Int, "1.5"},
                                          KeyValueStore::Entry{"Min", Type::Int, "99999999999"},
                                          KeyValueStore::Entry{"Tenth", Type::Float, "nan"},
                                          KeyValueStore::Entry{"Tenth", Type::Float, "0.1x"}}) {
    EXPECT_FALSE(to->Put(bad)) << bad.text;
  }
  EXPECT_EQ(to->GetInt("Min"), INT_MIN);
  EXPECT_EQ(to->GetFloat("Tenth"), 0.1f);
}

TEST_F(KeyValueStoreTest, WritesAreCommittedWithoutClosing) {
  auto writer = KeyValueStore::OpenFile(file_);
  writer->SetInt("CountForRate", 3);
  writer->SetString("Bus2", "Unlocked");
  // A second connection sees the values while the first is still open, so nothing is
  // waiting in a transaction or a cache.
  auto reader = KeyValueStore::OpenFile(file_);
  EXPECT_EQ(reader->GetInt("CountForRate"), 3);
  EXPECT_EQ(reader->GetString("Bus2"), "Unlocked");
}

TEST_F(KeyValueStoreTest, AbsentAndOtherTypedKeysReadAsTheAskedDefault) {
  auto store = KeyValueStore::OpenInMemory();
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_FALSE(store->HasKey("Rated"));
  EXPECT_EQ(store->GetInt("Rated"), 0);
  EXPECT_EQ(store->GetInt("Controls", 1), 1);
  EXPECT_EQ(store->GetFloat("MusicVolume"), 0.0f);
  EXPECT_EQ(store->GetFloat("MusicVolume", 0.5f), 0.5f);
  EXPECT_EQ(store->GetString("Bus1"), "");
  EXPECT_EQ(store->GetString("Bus1", "Locked"), "Locked");

  store->SetInt("Key", 7);
  EXPECT_TRUE(store->HasKey("Key"));
  // Getters do not convert between types: the int 7 read as a float gives the default 9.5, not
  // 7.0.
  EXPECT_EQ(store->GetFloat("Key", 9.5f), 9.5f);
  EXPECT_EQ(store->GetString("Key", "d"), "d");

  // A write of another type replaces the value and its type.
  store->SetString("Key", "7");
  EXPECT_EQ(store->GetInt("Key", -1), -1);
  EXPECT_EQ(store->GetString("Key"), "7");
  store->SetFloat("Key", 7.0f);
  EXPECT_EQ(store->GetString("Key", "d"), "d");
  EXPECT_EQ(store->GetInt("Key", -1), -1);
  EXPECT_EQ(store->GetFloat("Key"), 7.0f);

  // NaN cannot be stored; the earlier value stays.
  store->SetFloat("Key", std::nanf(""));
  EXPECT_EQ(store->GetFloat("Key"), 7.0f);
}

TEST_F(KeyValueStoreTest, IntegersBeyond32BitsReadAsTheNearestLimitNotAsNothing) {
  { KeyValueStore::OpenFile(file_)->SetInt("Placeholder", 0); }
  // SetInt cannot pass such values, so they go in by SQL, where SQLite integers have 64 bits. The
  // store opened and closed just before has made the directories and the kv table. 5000000000 is
  // above INT_MAX, so it must read as 2147483647, not wrapped to another number or taken as
  // absent.
  ExecRaw(file_, "INSERT INTO kv VALUES ('TotalCash', 0, 5000000000), ('Low', 0, -5000000000)");
  auto store = KeyValueStore::OpenFile(file_);
  EXPECT_EQ(store->GetInt("TotalCash"), INT_MAX);
  EXPECT_EQ(store->GetInt("Low"), INT_MIN);
}

TEST_F(KeyValueStoreTest, KeysThatLookLikeSqlAreStoredVerbatim) {
  const std::vector<std::string> keys = {
      "Robert'); DROP TABLE kv; --",
      "a\"b\"",
      "it's",
      "%",
      "_",
      "*",
      "?1",
      "",
      "key\nwith\nlines",
      "   spaced   ",
  };
  {
    auto store = KeyValueStore::OpenFile(file_);
    store->SetInt("abc", 1);
    // Each value is made from its own key, so two keys confused with one another would show up as
    // a wrong value.
    for (size_t i = 0; i < keys.size(); ++i) store->SetString(keys[i], keys[i] + "!");
    // Wildcards are not patterns: "%" did not match "abc" and left it alone.
    EXPECT_EQ(store->GetInt("abc"), 1);
  }
  auto store = KeyValueStore::OpenFile(file_);
  EXPECT_EQ(store->GetInt("abc"), 1);
  for (const std::string& key : keys) {
    EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetString(key), key + "!") << key;
  }
  // Would be found if "_" matched any character, as it does in LIKE, since "abc" is stored.
  // "Robert" would be found if the first key had been cut at its quote.
  EXPECT_FALSE(store->HasKey("ab_"));
  EXPECT_FALSE(store->HasKey("Robert"));
}

// A store file with enough rows to span several pages.
std::string BytesOfLargeStore(const fs::path& file) {
  {
    // The inner scope closes the store before the bytes are read, because SQLite folds its
    // write-ahead log into the main file when the last connection closes. The values alone take
    // 400 x 100 = 40,000 bytes. The file is then removed so that the caller can write a damaged
    // one at the same path.
    auto store = KeyValueStore::OpenFile(file);
    for (int i = 0; i < 400; ++i)
      store->SetString("Key" + std::to_string(i), std::string(100, 'x'));
  }
  std::string bytes = ReadFile(file);
  fs::remove(file);
  return bytes;
}

TEST_F(KeyValueStoreTest, UnusableFilesAreMovedAsideIntactAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;  // part of the logged warning
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { WriteFile(f, "this is not a database\n\x01\x02"); },
       "not a database"},
      {"truncated",
       [](const fs::path& f) {
         std::string bytes = BytesOfLargeStore(f);
         // The first half keeps the SQLite header, so the file still looks like a database, and
         // the damage shows only when pages turn out to be missing.
         WriteFile(f, bytes.substr(0, bytes.size() / 2));
       },
       "malformed"},
      {"foreign sqlite",
       [](const fs::path& f) { ExecRaw(f, "CREATE TABLE scores (name TEXT, points INT)"); },
       "something else"},
      {"newer schema",
       [](const fs::path& f) {
         { KeyValueStore::OpenFile(f)->SetInt("TotalCash", 5); }
         // Only the version number changes. The table and its row stay good, so the version alone
         // must make the store refuse the file.
         ExecRaw(f, "PRAGMA user_version = 2");
       },
       "newer version"},
      {"wrong shape",
       [](const fs::path& f) {
         // Version 1 with two columns, where the store's own kv table takes three values per row.
         // The version is not the newer one of the case above, so the columns are what is refused.
         ExecRaw(f, "CREATE TABLE kv (key TEXT, value TEXT); PRAGMA user_version = 1");
       },
       "wrong columns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::path file = dir / KeyValueStore::kFileName;
    c.make(file);
    // Read after the case has closed its connections and before the store touches the file, to
    // compare with the copy moved aside.
    const std::string original = ReadFile(file);
    ASSERT_FALSE(original.empty());

    // Must exist before the store is opened, since the warning is logged during the opening.
    LogCapture log;
    {
      auto store = KeyValueStore::OpenFile(file);
      ASSERT_TRUE(store->IsPersistent());
      const fs::path aside = store->MovedAsidePath();
      ASSERT_FALSE(aside.empty());
      EXPECT_EQ(aside.parent_path(), dir.Path());
      // rfind with position 0 can match only at the start, so this tests for a prefix.
      EXPECT_EQ(aside.filename().string().rfind("progress.sqlite.corrupt-", 0), 0u)
          << aside.filename();
      // The prefix has 24 characters and the time 15, so the name must have 39. A longer one would
      // mean that a counter was added although no name was taken.
      EXPECT_EQ(aside.filename().string().size(), std::string("progress.sqlite.corrupt-").size() +
                                                      std::string("YYYYMMDD-HHMMSS").size());
      EXPECT_EQ(ReadFile(aside), original);
      EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string()));
      EXPECT_TRUE(log.Contains(LogLevel::Warning, aside.string()));
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason))
          << (log.Lines().empty() ? "" : log.Lines().back().text);

      // The "newer schema" file held this key, so a value here would mean that old contents had
      // leaked into the new store.
      EXPECT_FALSE(store->HasKey("TotalCash"));
      store->SetInt("TotalCash", 42);
    }
    // The fresh store is a good one: it opens again without being moved, keeping its value.
    auto again = KeyValueStore::OpenFile(file);
    EXPECT_TRUE(again->MovedAsidePath().empty());
    EXPECT_EQ(again->GetInt("TotalCash"), 42);
  }
}

TEST_F(KeyValueStoreTest, AStoreMovedAsideKeepsWhatItsWriteAheadLogHeld) {
  // A file from a newer game, left by a crash with changes still in its log beside it.
  TempDir crashed;
  const fs::path file = crashed / KeyValueStore::kFileName;
  { KeyValueStore::OpenFile(file_)->SetInt("TotalCash", 5); }
  ExecRaw(file_, "PRAGMA user_version = 2");
  sqlite3* open = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &open), SQLITE_OK);
  // With automatic checkpoints off, the inserted row stays in the "-wal" file and is not copied
  // into the main one.
  ASSERT_EQ(
      sqlite3_exec(open, "PRAGMA wal_autocheckpoint = 0; INSERT INTO kv VALUES ('Ghost', 0, 7)",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  // Both files are copied while the connection is open, as a crash would leave them. Closing first
  // would fold the log into the main file and delete it, and the case would be lost.
  fs::copy_file(file_, file);
  fs::copy_file(file_.string() + "-wal", file.string() + "-wal");
  sqlite3_close(open);

  auto store = KeyValueStore::OpenFile(file);
  ASSERT_FALSE(store->MovedAsidePath().empty());
  // The fresh store starts empty; the copy moved aside keeps what its log held.
  EXPECT_FALSE(store->HasKey("Ghost"));
  EXPECT_FALSE(store->HasKey("TotalCash"));
  sqlite3* aside = nullptr;
  // Ghost was only in the log, so this copy can show it only if the log was moved along under the
  // matching name or folded in before the move.
  ASSERT_EQ(sqlite3_open(store->MovedAsidePath().c_str(), &aside), SQLITE_OK);
  int ghost = 0;
  // The callback runs once per row and returns 0 to go on. With no row, or if the query fails,
  // ghost stays 0 and the check for 7 fails.
  sqlite3_exec(
      aside, "SELECT value FROM kv WHERE key = 'Ghost'",
      [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = std::atoi(values[0]);
        return 0;
      },
      &ghost, nullptr);
  sqlite3_close(aside);
  EXPECT_EQ(ghost, 7);
}

TEST_F(KeyValueStoreTest, MovingAsideNeverReplacesAnEarlierCopy) {
  // Take the names for this second and the next few, so that the move must add a counter
  // whenever it runs.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> taken;
  for (int s = 0; s < 3; ++s) {
    std::time_t t = now + s;
    std::tm local{};
    // The stamps are in local time, like those the store gives; otherwise the names would not
    // collide.
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    taken.push_back(dir_ / (std::string("progress.sqlite.corrupt-") + stamp));
    WriteFile(taken.back(), "earlier copy " + std::to_string(s));
  }
  fs::path file = dir_ / KeyValueStore::kFileName;
  WriteFile(file, "garbage");

  auto store = KeyValueStore::OpenFile(file);
  const fs::path aside = store->MovedAsidePath();
  ASSERT_FALSE(aside.empty());
  // A name without a counter ends in the two digits of the seconds, so the "-1" must be the
  // counter that was added.
  EXPECT_EQ(aside.filename().string().substr(aside.filename().string().size() - 2), "-1");
  EXPECT_EQ(ReadFile(aside), "garbage");
  for (int s = 0; s < 3; ++s) EXPECT_EQ(ReadFile(taken[s]), "earlier copy " + std::to_string(s));
  store->SetInt("SelectedVehicle", 2);
  EXPECT_EQ(store->GetInt("SelectedVehicle"), 2);
}

// Runs `check` as a user who may not write what root made (root may write anything), in a
// child process; returns what it reports, empty when all was well.
std::string RunUnprivileged(const std::function<std::string()>& check) {
  // Without root, file permissions already apply to this process, so the check runs here with no
  // fork.
  if (geteuid() != 0) return check();
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    // The group goes first: once the user is no longer root, setgid would be refused.
    std::string failure = setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot drop root";
    // _exit ends the child without running the exit handlers or flushing the buffers it inherited
    // from the test program, which would otherwise happen twice.
    if (write(report[1], failure.data(), failure.size()) < 0) _exit(2);
    _exit(0);
  }
  // The parent must close its own writing end, or the read loop would never see the end of the
  // pipe.
  close(report[1]);
  std::string failure;
  char buffer[256];
  // Reads to the end before waiting, so a child with a long report cannot block on a full pipe
  // while the parent waits for it.
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, n);
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal may have written nothing, and an empty report would pass as
  // success.
  return WIFEXITED(status) ? failure : "the check crashed";
}

TEST_F(KeyValueStoreTest, AFileThatMayNotBeWrittenIsShownButNeverMovedAside) {
  struct Case {
    const char* name;
    bool goodStore;
    fs::perms fileMode, dirMode;
    const char* logged;  // part of the warning or error
  };
  const fs::perms r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms rw =
      r | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  const fs::perms x = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  // The directories keep execute permission because a file cannot be reached without it. In the
  // first and third cases the owner may still write to the directory. So when the test runs
  // without root, a rename would succeed, and only the store's own decision keeps the file in
  // place.
  const Case cases[] = {
      {"read-only file", true, r, r | x | fs::perms::owner_write, "will not be saved"},
      {"read-only directory", true, rw, r | x, "will not be saved"},
      {"read-only garbage", false, r, r | x | fs::perms::owner_write, "left untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / KeyValueStore::kFileName;
    if (c.goodStore) {
      auto store = KeyValueStore::OpenFile(file);
      store->SetInt("TotalCash", 1250);
      store->SetInt("CityPickDropLevels", 3);
    } else {
      WriteFile(file, "not a database at all");
    }
    const std::string original = ReadFile(file);
    fs::permissions(file, c.fileMode);
    fs::permissions(dir.Path(), c.dirMode);

    // Failures are returned as text because the check may run in a forked child, where a failed
    // EXPECT would be recorded in the child and never reach this process.
    const std::string failure = RunUnprivileged([&]() -> std::string {
      LogCapture log;
      auto store = KeyValueStore::OpenFile(file);
      if (store->IsPersistent()) return "it claims to save";
      if (!store->MovedAsidePath().empty()) return "it was moved aside";
      if (!log.Contains(c.logged) || !log.Contains(file.string())) {
        return "the log does not say \"" + std::string(c.logged) +
               "\" and name the file: " + (log.Lines().empty() ? "" : log.Lines().back().text);
      }
      if (c.goodStore) {
        if (!store->IsReadOnly()) return "it is not marked read-only";
        if (store->GetInt("TotalCash") != 1250) return "the progress does not show";
        if (store->GetInt("CityPickDropLevels") != 3) return "the progress does not show";
      }
      // The run goes on with what it changes, in memory.
      ProgressStore::AddCash(*store, 50);
      // 1250 + 50 = 1300 for the good store. The garbage file gives no earlier value, so the sum
      // starts from 0.
      if (store->GetInt("TotalCash") != (c.goodStore ? 1300 : 50)) return "changes do not last";
      return "";
    });
    EXPECT_EQ(failure, "");

    // Gives the owner back the right to list the directory and remove its entries.
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_EQ(ReadFile(file), original) << "the file was changed";
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
    }
  }
}

TEST_F(KeyValueStoreTest, AFileLockedByAnotherProcessIsNotMovedAside) {
  { KeyValueStore::OpenFile(file_)->SetInt("TotalCash", 300); }
  const std::string original = ReadFile(file_);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // Takes the write lock at once without changing any data. SQLite treats two connections in one
  // process as separate lock holders, so this one can play the other game.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  LogCapture log;
  auto store = KeyValueStore::OpenFile(file_);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(store->MovedAsidePath().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "in use"));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_EQ(ReadFile(file_), original);
  // With the lock gone the same file opens normally, so the failed attempt did it no harm.
  EXPECT_EQ(KeyValueStore::OpenFile(file_)->GetInt("TotalCash"), 300);
}

TEST(KeyValueStoreDataDir, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
  // .local/share under HOME, which is fixed here so that the result does not depend on who runs
  // the test.
  const Case cases[] = {
      {"/xdg/data", "/xdg/data/wheelhaven"},
      {nullptr, "/home/player/.local/share/wheelhaven"},
      {"", "/home/player/.local/share/wheelhaven"},
      {"relative/dir", "/home/player/.local/share/wheelhaven"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(KeyValueStore::DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "unset");
  }
}

}  // namespace
}  // namespace wh
