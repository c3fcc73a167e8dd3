// The developer console: named commands with a one-line help text that game code registers
// (complete a level, give cash, ...) and that scripts and tests run by name.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

struct ConsoleResult {
  bool ok = true;
  std::string output;
};

class Console {
 public:
  using Handler = std::function<ConsoleResult(const std::vector<std::string>& args)>;

  // A later registration under the same name replaces the earlier one (a reloaded scene
  // registers its commands again).
  void Register(std::string name, std::string help, Handler handler);
  void Unregister(std::string_view name);
  bool Has(std::string_view name) const;
  // Runs "name arg1 arg2 ..."; "help" lists every command with its help text.
  ConsoleResult Execute(std::string_view line);
  ConsoleResult Execute(std::string_view name, const std::vector<std::string>& args);
  std::string HelpText() const;

 private:
  struct Command {
    std::string help;
    Handler handler;
  };
  std::map<std::string, Command, std::less<>> commands_;
};

// Splits a line on blanks; double quotes group words ("Torv Assets/x" is one word).
std::vector<std::string> SplitWords(std::string_view line);

}  // namespace wh
