// A failing command reports its error as text; nothing it does can stop the game.
#include "platform/core/Console.h"

#include <exception>

#include "platform/core/Log.h"

namespace wh {

// Splits a typed line into words and runs the command that the first word names. The one-string
// Execute takes the name off the front and passes the rest to the other form, which finds the
// handler in commands_ and calls it. An unknown name or a std::exception from the handler comes
// back as a ConsoleResult with ok false, so callers check the result.
std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::string current;
  bool inQuotes = false, hasWord = false;
  for (char c : line) {
    if (c == '"') {
      inQuotes = !inQuotes;
      // Even an empty pair of quotes begins a word, so "" arrives as an empty argument.
      hasWord = true;
    } else if (!inQuotes && (c == ' ' || c == '\t')) {
      if (hasWord) words.push_back(std::move(current));
      current.clear();
      hasWord = false;
    } else {
      current.push_back(c);
      hasWord = true;
    }
  }
  if (hasWord) words.push_back(std::move(current));
  return words;
}

void Console::Register(std::string name, std::string help, Handler handler) {
  commands_[std::move(name)] = Command{std::move(help), std::move(handler)};
}

void Console::Unregister(std::string_view name) {
  auto it = commands_.find(name);
  if (it != commands_.end()) commands_.erase(it);
}

bool Console::Has(std::string_view name) const {
  return commands_.find(name) != commands_.end();
}

ConsoleResult Console::Execute(std::string_view line) {
  std::vector<std::string> words = SplitWords(line);
  if (words.empty()) return {false, "empty command"};
  std::string name = words.front();
  words.erase(words.begin());
  return Execute(name, words);
}

ConsoleResult Console::Execute(std::string_view name, const std::vector<std::string>& args) {
  // Tested before the lookup, so a command registered as help would be listed but not run.
  if (name == "help") return {true, HelpText()};
  auto it = commands_.find(name);
  if (it == commands_.end()) {
    return {false, fmt::format("unknown console command '{}' (try 'help')", name)};
  }
  try {
    return it->second.handler(args);
  } catch (const std::exception& e) {
    return {false, fmt::format("{} failed: {}", name, e.what())};
  }
}

std::string Console::HelpText() const {
  std::string text = "help - lists the console commands";
  for (auto& [name, command] : commands_) {
    text += fmt::format("\n{} - {}", name, command.help);
  }
  return text;
}

}  // namespace wh
