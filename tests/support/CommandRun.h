// Runs a shell command line (the game's executable, xvfb-run) and keeps its exit code and its
// standard output and error together, for tests of the executable from outside.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace wh::test {

struct CommandRun {
  int exitCode = -1;  // -1 when the command could not start or died from a signal
  std::string output;
};

inline CommandRun Execute(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Single-quoted for the shell (test paths hold no quotes).
inline std::string Quote(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

inline bool HasXvfbRun() {
  return Execute("command -v xvfb-run").exitCode == 0;
}

}  // namespace wh::test
