// The persistent key-value store: integers, floats and strings by key in one SQLite file,
// every write committed and synced when it is made.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wh {

class KeyValueStore {
 public:
  static constexpr const char* kFileName = "progress.sqlite";
  // Written into the file's user_version; a file with a higher number is not ours to change.
  static constexpr int kSchemaVersion = 1;

  // Opens (or creates, with any missing directories) the store in `file`. A file that cannot
  // be opened or is not a valid store is moved aside next to itself as
  // "<name>.corrupt-YYYYMMDD-HHMMSS" and a fresh store is made in its place; if that too
  // fails the store lives in memory only. Never returns null; every fallback is logged.
  static std::unique_ptr<KeyValueStore> OpenFile(const std::filesystem::path& file);
  // A store that lives as long as the object (tests, headless runs, the last fallback).
  static std::unique_ptr<KeyValueStore> OpenInMemory();
  // $XDG_DATA_HOME/wheelhaven, else $HOME/.local/share/wheelhaven.
  static std::filesystem::path DefaultDataDir();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A key holds one type at a time: asking for another type gives that type's default, and
  // a Set of another type replaces the value and its type.
  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = "");
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  // The stored value as text whatever its type (for scripts and tools); nothing when absent.
  std::optional<std::string> ValueAsText(std::string_view key);

  // False when the store lives in memory (asked for, or the file could not be used).
  bool IsPersistent() const;
  // The file in use; empty for a store in memory.
  const std::filesystem::path& FilePath() const;
  // Where an unusable file found at open was moved to; empty when nothing was moved.
  const std::filesystem::path& MovedAsidePath() const;

 private:
  struct Impl;
  explicit KeyValueStore(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace wh
