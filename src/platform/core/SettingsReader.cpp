// Field-by-field reading of content records with type and bounds checks.
#include "platform/core/SettingsReader.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace wh {

using json = nlohmann::json;

// Reads the fields of one JSON record, giving each caller either a checked value or an untouched
// field plus a logged warning. The constructor keeps only a pointer to a record that is an object;
// for anything else the pointer stays null, so later lookups find nothing. The typed readers go
// through Find, test the value and write the output last, so a rejected value never reaches it.
// Faults gather in Fault, which puts Where in front, while DescribeJson and Abbreviate keep quoted
// input short: with the default limit, a 60-byte text becomes its first 48 bytes plus "...".
std::string Abbreviate(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  return std::string(text.substr(0, limit)) + "...";
}

std::string DescribeJson(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
      return fmt::format("{}", value.get<int64_t>());
    // The parser stores non-negative integers as unsigned, so they need their own case; read as
    // int64_t, values above its maximum would print wrongly.
    case json::value_t::number_unsigned:
      return fmt::format("{}", value.get<uint64_t>());
    case json::value_t::number_float:
      return fmt::format("{}", value.get<double>());
    case json::value_t::string:
      return fmt::format("a text {:?}", Abbreviate(value.get_ref<const std::string&>()));
    case json::value_t::array:
      return fmt::format("an array of {} item{}", value.size(), value.size() == 1 ? "" : "s");
    case json::value_t::object:
      return fmt::format("an object of {} field{}", value.size(), value.size() == 1 ? "" : "s");
    default:
      return "no value";
  }
}

// Only the address of the record is kept, so the JSON must outlive this reader and the readers
// must not be handed a temporary.
SettingsReader::SettingsReader(std::string file, std::string item, const json& record)
    : file_(std::move(file)), item_(std::move(item)) {
  if (record.is_object()) {
    object_ = &record;
    return;
  }
  Log::Warning("{}: expected an object of settings, found {}; using the defaults", Where(),
               DescribeJson(record));
}

SettingsReader SettingsReader::Nested(std::string item, const json& record) const {
  return SettingsReader(file_, std::move(item), record);
}

std::string SettingsReader::Where() const {
  return item_.empty() ? file_ : fmt::format("{}: {}", file_, item_);
}

// A key whose value is JSON null still counts as present: Has returns true for it, and the typed
// readers log it as a wrong type rather than as missing.
const json* SettingsReader::Find(std::string_view key) const {
  if (!object_) return nullptr;
  auto it = object_->find(key);
  return it == object_->end() ? nullptr : &*it;
}

bool SettingsReader::Has(std::string_view key) const {
  return Find(key) != nullptr;
}

void SettingsReader::Fault(std::string_view key, std::string_view problem,
                           std::string_view consequence) {
  // The {:?} format quotes and escapes the key, so control characters in a content file cannot
  // break up the log line.
  Log::Warning("{}: {:?} {}; {}", Where(), Abbreviate(key), problem, consequence);
}

void SettingsReader::FaultUsing(std::string_view key, std::string_view problem,
                                std::string_view kept) {
  Fault(key, problem, fmt::format("using {}", kept));
}

bool SettingsReader::RequiredNumber(std::string_view key, float& out, NumberBounds bounds) {
  // For a record that is not an object the constructor has already warned, so the missing-key
  // warning is skipped here and Number then returns false silently.
  if (object_ && !Find(key)) {
    FaultUsing(key, "is missing", fmt::format("{}", out));
    return false;
  }
  return Number(key, out, bounds);
}

bool SettingsReader::Number(std::string_view key, float& out, NumberBounds bounds,
                            std::string_view kept) {
  const json* value = Find(key);
  if (!value) return false;
  const std::string instead = kept.empty() ? fmt::format("{}", out) : std::string(kept);
  // Integers pass this test as well as floating-point values, so 3 and 3.0 are both accepted.
  if (!value->is_number()) {
    FaultUsing(key, fmt::format("must be a number, found {}", DescribeJson(*value)), instead);
    return false;
  }
  // Checked as a double: a float cannot hold every value JSON can, and converting one that it
  // cannot hold is undefined.
  const double number = value->get<double>();
  // NaN compares false with both bounds and would slip through the range tests, hence the separate
  // finite check. With bounds 0..1, a value of -5 is logged as "is -5, outside 0..1" and the field
  // stays as it was.
  if (!std::isfinite(number) || number < bounds.min || number > bounds.max) {
    FaultUsing(key, fmt::format("is {}, outside {}..{}", number, bounds.min, bounds.max), instead);
    return false;
  }
  out = static_cast<float>(number);
  return true;
}

bool SettingsReader::Flag(std::string_view key, bool& out, std::string_view kept) {
  const json* value = Find(key);
  if (!value) return false;
  if (!value->is_boolean()) {
    const std::string_view instead =
        !kept.empty() ? kept : std::string_view(out ? "true" : "false");
    FaultUsing(key, fmt::format("must be true or false, found {}", DescribeJson(*value)), instead);
    return false;
  }
  out = value->get<bool>();
  return true;
}

bool SettingsReader::Choice(std::string_view key, int& out, std::span<const std::string_view> names,
                            std::string_view kept) {
  const json* value = Find(key);
  if (!value) return false;
  // The fallback shown is the name at the index now in out; an index outside the list, such as -1,
  // is shown as "the default" instead of being used to read past the names.
  const std::string instead = !kept.empty() ? std::string(kept)
                              : out >= 0 && static_cast<size_t>(out) < names.size()
                                  ? std::string(names[out])
                                  : "the default";
  if (value->is_string()) {
    const std::string& text = value->get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i) {
      // The match is exact, including case, and the first equal name wins: with names "low",
      // "high", the text "high" stores 1.
      if (text == names[i]) {
        out = static_cast<int>(i);
        return true;
      }
    }
  }
  FaultUsing(
      key, fmt::format("must be one of {}, found {}", fmt::join(names, ", "), DescribeJson(*value)),
      instead);
  return false;
}

// A null result covers both a missing key and a wrong type, and only the second is logged. The
// pointer refers into the record itself, so it lasts no longer than that JSON.
const json* SettingsReader::Object(std::string_view key, std::string_view kept) {
  const json* value = Find(key);
  if (!value || value->is_object()) return value;
  FaultUsing(key, fmt::format("must be an object, found {}", DescribeJson(*value)), kept);
  return nullptr;
}

const json* SettingsReader::Array(std::string_view key, std::string_view kept) {
  const json* value = Find(key);
  if (!value || value->is_array()) return value;
  FaultUsing(key, fmt::format("must be an array, found {}", DescribeJson(*value)), kept);
  return nullptr;
}

// Compares names only and changes no value, so it may run before or after the fields are read. An
// empty list reports every key.
void SettingsReader::WarnUnknownKeys(std::span<const std::string_view> known) {
  if (!object_) return;
  for (const auto& [key, value] : object_->items()) {
    bool isKnown = false;
    for (std::string_view name : known) isKnown = isKnown || key == name;
    if (isKnown) continue;
    Log::Warning("{}: unknown setting {:?} ignored", Where(), Abbreviate(key));
  }
}

}  // namespace wh
