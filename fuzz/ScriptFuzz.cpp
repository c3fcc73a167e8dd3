// Scripted runs: the game's own command set (every scene, key and extension) reads and checks a
// script. Running it is left out, since a fuzzed "wait 86400" is a day of frames; the check is
// what every run does before its first line. A script is either sound or refused with a reason.
#include <cstdlib>
#include <sstream>

#include "FuzzScratchDir.h"
#include "content/GameContent.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptRunner.h"

namespace {

struct Game {
  wh::Engine engine;
  std::ostringstream out;
  wh::ScriptRunner runner{engine, out};
  Game() {
    wh::RegisterGameContent(engine);
    wh::RegisterScriptExtensions(runner);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wh::fuzz::FuzzScratchDir::Path();
  static Game* game = new Game;
  game->out.str("");
  std::istringstream script{std::string(wh::fuzz::AsText(data, size))};
  const int code = game->runner.Check(script, "fuzz.whs");
  if (code == wh::ScriptRunner::kExitOk) return 0;
  // A refused script says why.
  if (code != wh::ScriptRunner::kExitMalformed || game->out.str().empty()) std::abort();
  return 0;
}
