/*
 * Turns a folder of JSON files into dialogues and a list of warnings. `LoadAll` gathers the file
 * names, sorts them, loads each file and hands the parsed document to `ReadDocument`, which
 * appends to one shared `Result`. A bad file or conversation adds a warning and the loop goes on
 * with the next. Warnings reach the log at the end of `LoadAll`, so a direct caller of
 * `ReadDocument` has to look at the list itself.
 */
#include "transport/DialogueLibrary.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/ResourceLoader.h"

namespace wh {
namespace {

constexpr const char* kFolder = "dialogue";

// The lines of one speaker, or the reason they cannot be used.
std::optional<std::vector<std::string>> ReadLines(const nlohmann::json& conversation,
                                                  const char* speaker, std::string& problem) {
  const auto found = conversation.find(speaker);
  if (found == conversation.end() || !found->is_array() || found->empty()) {
    problem = fmt::format("\"{}\" is missing or has no lines", speaker);
    return std::nullopt;
  }
  std::vector<std::string> lines;
  for (const nlohmann::json& line : *found) {
    if (!line.is_string() || line.get_ref<const std::string&>().empty()) {
      problem = fmt::format("\"{}\" line {} is empty or not text", speaker, lines.size() + 1);
      return std::nullopt;
    }
    lines.push_back(line.get<std::string>());
  }
  return lines;
}

// Returns the first key outside the known three. It runs before the speakers are read, so a
// misspelt "drivr" is reported by that name rather than as a missing driver.
std::string UnknownField(const nlohmann::json& conversation) {
  for (const auto& [key, value] : conversation.items()) {
    if (key != "name" && key != "passenger" && key != "driver") return key;
  }
  return {};
}

}  // namespace

void DialogueLibrary::ReadDocument(const nlohmann::json& document, const std::string& file,
                                   Result& out) {
  // For a document that is no object, `list` is just a filler; the order of the tests below keeps
  // it from being dereferenced.
  const auto list = document.is_object() ? document.find("conversations") : document.end();
  if (!document.is_object() || list == document.end() || !list->is_array()) {
    out.warnings.push_back(fmt::format("{}: no \"conversations\" list; file skipped", file));
    return;
  }
  int number = 0;
  for (const nlohmann::json& conversation : *list) {
    // Counted before the checks, so the number stays the conversation's place in the file even
    // after skipped ones.
    ++number;
    std::string name = fmt::format("#{}", number);
    if (conversation.is_object()) {
      const auto named = conversation.find("name");
      if (named != conversation.end() && named->is_string()) {
        name = fmt::format("#{} \"{}\"", number, named->get<std::string>());
      }
    }
    std::string problem;
    std::optional<std::vector<std::string>> passenger, driver;
    if (!conversation.is_object()) {
      problem = "not an object";
    } else if (std::string unknown = UnknownField(conversation); !unknown.empty()) {
      problem = fmt::format("unknown field \"{}\"", unknown);
    } else {
      passenger = ReadLines(conversation, "passenger", problem);
      // Read only when the passenger's lines are usable, so `problem` keeps the first reason
      // found.
      if (passenger) driver = ReadLines(conversation, "driver", problem);
    }
    if (!passenger || !driver) {
      out.warnings.push_back(fmt::format("{}: conversation {} skipped: {}", file, name, problem));
      continue;
    }
    out.dialogues.push_back({std::move(*passenger), std::move(*driver)});
  }
}

DialogueLibrary::Result DialogueLibrary::LoadAll(const ResourceLoader& loader) {
  Result result;
  std::vector<std::string> stems;
  // With `ec`, a folder that cannot be opened gives an empty loop and an error to report below,
  // not an exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(loader.ContentDir() / kFolder, ec)) {
    if (entry.path().extension() == ".json") stems.push_back(entry.path().stem().string());
  }
  if (ec) result.warnings.push_back(fmt::format("{}/: {}", kFolder, ec.message()));
  // Directory order is unspecified; sorting gives the dialogues the same order on each machine.
  std::sort(stems.begin(), stems.end());
  for (const std::string& stem : stems) {
    const std::string file = fmt::format("{}/{}.json", kFolder, stem);
    std::string error;
    const auto document = loader.LoadContentJson(fmt::format("{}/{}", kFolder, stem), &error);
    if (!document) {
      result.warnings.push_back(fmt::format("{}: {}", file, error));
      continue;
    }
    ReadDocument(*document, file, result);
  }
  for (const std::string& warning : result.warnings) Log::Warning("dialogue: {}", warning);
  return result;
}

}  // namespace wh
