// Reads the passenger–driver conversations from the content's dialogue files: every
// "<content>/dialogue/*.json", in name order, each {"conversations": [{"name", "passenger",
// "driver"}]}. A conversation with a missing or empty speaker, an empty line or an unknown
// field is skipped with a warning that names its file and conversation; the rest are kept.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "transport/PassengerDriverDialogueSystem.h"

namespace wh {

class ResourceLoader;

class DialogueLibrary {
 public:
  struct Result {
    std::vector<PassengerDriverDialogueSystem::Dialogues> dialogues;
    std::vector<std::string> warnings;
  };

  // Every dialogue file of `loader`'s content directory; warnings are logged too.
  static Result LoadAll(const ResourceLoader& loader);
  // The conversations of one file's parsed document; `file` names it in warnings.
  static void ReadDocument(const nlohmann::json& document, const std::string& file, Result& out);
};

}  // namespace wh
