// Reads one record of content JSON field by field: each value is checked for its type and, for
// numbers, for being finite and within the bounds of what it means. A fault is logged as a
// warning naming the file, the record and the field, and the field keeps its default. Nothing
// here throws, and no message quotes more than a short prefix of the input.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

namespace wh {

// Inclusive range of a number setting, in the unit of what it means.
struct NumberBounds {
  double min;
  double max;
};

// One row of a record's table of number settings: JSON key, field, bounds, and whether a
// record without it is worth a warning.
template <class Record>
struct FloatSetting {
  std::string_view name;
  float Record::*field;
  NumberBounds bounds;
  bool required = false;
};

template <class Record>
struct FlagSetting {
  std::string_view name;
  bool Record::*field;
};

class SettingsReader {
 public:
  // `file` names the content file as a modder knows it ("buses.json"); `item` the record within
  // it ("bus \"CityBus\" wheel"), empty for the file's top level. A record that is not an
  // object is logged here and reads as empty.
  SettingsReader(std::string file, std::string item, const nlohmann::json& record);

  // A reader of a nested record of the same file.
  SettingsReader Nested(std::string item, const nlohmann::json& record) const;

  bool IsObject() const { return object_ != nullptr; }
  bool Has(std::string_view key) const;

  // Each reads `key` into `out` and returns true when it is present and good; a missing key
  // leaves `out`, a bad one is logged and leaves `out`. The message says that `out` is used
  // instead, or `kept` when it is given.
  bool Number(std::string_view key, float& out, NumberBounds bounds, std::string_view kept = {});
  // The same, with a missing key logged too.
  bool RequiredNumber(std::string_view key, float& out, NumberBounds bounds);
  bool Flag(std::string_view key, bool& out, std::string_view kept = {});
  // One of `names`, stored as its index (the enumerations' values are their indices).
  bool Choice(std::string_view key, int& out, std::span<const std::string_view> names,
              std::string_view kept = {});

  // The nested object or array under `key`, or null when it is missing (a wrong type is logged
  // as falling back on `kept`).
  const nlohmann::json* Object(std::string_view key, std::string_view kept = "the defaults");
  const nlohmann::json* Array(std::string_view key, std::string_view kept = "the defaults");

  // Logs every key of the record that is not in `known` (a misspelt setting would otherwise be
  // ignored without a word).
  void WarnUnknownKeys(std::span<const std::string_view> known);

  template <class Record, size_t N>
  void Read(Record& record, const FloatSetting<Record> (&table)[N]) {
    for (const FloatSetting<Record>& row : table) {
      if (row.required) {
        RequiredNumber(row.name, record.*row.field, row.bounds);
      } else {
        Number(row.name, record.*row.field, row.bounds);
      }
    }
  }
  template <class Record, size_t N>
  void Read(Record& record, const FlagSetting<Record> (&table)[N]) {
    for (const FlagSetting<Record>& row : table) Flag(row.name, record.*row.field);
  }

  // Logs a fault of `key` that the caller found, e.g. "gives no usable axle", and what comes of
  // it, e.g. "using the built-in axles".
  void Fault(std::string_view key, std::string_view problem, std::string_view consequence);
  const std::string& Item() const { return item_; }

 private:
  const nlohmann::json* Find(std::string_view key) const;
  void FaultUsing(std::string_view key, std::string_view problem, std::string_view kept);
  std::string Where() const;

  std::string file_;
  std::string item_;
  const nlohmann::json* object_ = nullptr;
};

// A JSON value described for a message: its kind and, for a scalar, its value, cut short.
std::string DescribeJson(const nlohmann::json& value);
// `text` cut to at most `limit` characters, with "..." where it was cut; for quoting input.
std::string Abbreviate(std::string_view text, size_t limit = 48);

}  // namespace wh
