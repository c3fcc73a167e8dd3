/*
 * Two console handlers look up the level and the sound manager through their singletons at the
 * moment a command runs, so they keep no state and follow level changes. Both answer with a
 * success flag and a line of text, also when nothing is running.
 */
#include "content/audio/SoundConsoleCommands.h"

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberParsing.h"

namespace wh {
namespace {

using Args = std::vector<std::string>;

ConsoleResult Horn(const Args& args) {
  // Any argument count but one, or text that does not parse, ends up as nullopt and gives the
  // usage line.
  const auto num = args.size() == 1 ? ParseWholeNumber(args[0]) : std::nullopt;
  if (!num) return {false, "usage: sound.horn N (0 = the first horn)"};
  GamePlayManager* level = GamePlayManager::Instance();
  if (!level) return {false, "no level is running"};
  level->PlayHorn(static_cast<int>(*num));
  return {true, fmt::format("horn {}", *num)};
}

ConsoleResult State(const Args&) {
  SoundManager* sound = SoundManager::Instance();
  // Having no manager is a state to report, so the command still succeeds.
  if (!sound) return {true, "no sound manager registered"};
  AudioSource* music = sound->MusicSource();
  return {true, fmt::format("registered; {} music, track {}, {}{}; music {:.2f} at source {:.2f}, "
                            "sound {:.2f}",
                            sound->IsPlayingGPMusic() ? "gameplay" : "menu", sound->GpMusicIndex(),
                            music && music->IsPlaying() ? "playing" : "silent",
                            sound->IsPauseOn() ? " (paused)" : "", sound->GetMusicVol(),
                            music ? music->volume : 0.0f, sound->GetSoundVol())};
}

}  // namespace

void RegisterSoundConsoleCommands(Engine& engine) {
  Console& console = engine.GetConsole();
  // The first name stands for both commands: building another sound manager on the same engine
  // stops here.
  if (console.Has("sound.horn")) return;
  console.Register("sound.horn", "N: sounds the level bus's horn N", Horn);
  console.Register("sound.state", "the sound manager's playlist and volumes", State);
}

}  // namespace wh
