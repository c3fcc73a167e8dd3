// Console commands for hearing and checking the game's sound in scripts: "sound.horn N" sounds
// horn N of the level's bus as the horn bar's button does, "sound.state" reports the sound
// manager (registered or not, the playlist, the music's volumes).
#pragma once

namespace wh {

class Engine;

void RegisterSoundConsoleCommands(Engine& engine);

}  // namespace wh
