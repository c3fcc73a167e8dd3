// The persistent key-value store: integers, floats and strings by key in one SQLite file,
// every write committed and synced when it is made. Several processes may share the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

class KeyValueStore {
 public:
  static constexpr const char* kFileName = "progress.sqlite";
  // Opens (or creates, with any missing directories) the store in `file`. Never returns null;
  // every fallback is logged:
  // - a file that is damaged, foreign or from a newer game is moved aside next to itself as
  //   "<name>.corrupt-YYYYMMDD-HHMMSS" and a fresh store is made in its place;
  // - a good file that may not be written is read into memory: its progress shows, and
  //   changes last until the game ends (IsReadOnly);
  // - a file held by another process for longer than we wait, or one the system will not let
  //   us read, is left alone and the store lives in memory only.
  static std::unique_ptr<KeyValueStore> OpenFile(const std::filesystem::path& file);
  // A store that lives as long as the object (tests, headless runs, the last fallback).
  static std::unique_ptr<KeyValueStore> OpenInMemory();
  // $XDG_DATA_HOME/wheelhaven, else $HOME/.local/share/wheelhaven.
  static std::filesystem::path DefaultDataDir();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Writes made while one is alive are committed together when the outermost one ends: the
  // keys that change for one event land on disk at once, with one sync. Reads inside it see
  // the latest committed values and no other process writes until it ends, so a
  // read-modify-write inside one is safe against a second game on the same file.
  class Transaction {
   public:
    explicit Transaction(KeyValueStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    KeyValueStore& store_;
  };

  // A key holds one type at a time: asking for another type gives that type's default, and
  // a Set of another type replaces the value and its type.
  // A stored integer beyond 32 bits (written by another tool) reads as the nearest limit.
  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = "");
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  // The stored value as text whatever its type (for scripts and tools); nothing when absent.
  std::optional<std::string> ValueAsText(std::string_view key);

  // One stored value with its type; a float's text is its shortest exact form, so writing an
  // entry back with Put restores the value bit for bit.
  struct Entry {
    enum class Type { Int, Float, String };
    std::string key;
    Type type = Type::Int;
    std::string text;
    bool operator==(const Entry&) const = default;
  };
  // Every value, in key order.
  std::vector<Entry> Entries();
  // Writes an entry as its type; false (nothing written) when the text is not of that type.
  bool Put(const Entry& entry);
  // How many writes this store has taken: a reader can tell whether anything changed.
  uint64_t WriteCount() const;

  // False when the store lives in memory (asked for, or the file could not be used).
  bool IsPersistent() const;
  // True when the progress was read from a file that may not be written: nothing is saved.
  bool IsReadOnly() const;
  // The file in use or read from; empty for a store in memory.
  const std::filesystem::path& FilePath() const;
  // Where an unusable file found at open was moved to; empty when nothing was moved.
  const std::filesystem::path& MovedAsidePath() const;

 private:
  struct Impl;
  explicit KeyValueStore(std::unique_ptr<Impl> impl);
  static std::unique_ptr<KeyValueStore> OpenReadOnly(const std::filesystem::path& file,
                                                     std::string_view why);
  static std::unique_ptr<KeyValueStore> ReplaceUnusable(const std::filesystem::path& file,
                                                        std::string_view why);

  std::unique_ptr<Impl> impl_;
};

}  // namespace wh
