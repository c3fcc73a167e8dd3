// The sound manager's object as every scene of the game's flow carries it: the manager with its
// effects source and listener, "Music" and "Rain" children, the game mixer, and its clips from
// the clip library and the composed music.
#pragma once

namespace wh {

class GameObject;

GameObject* BuildSoundManager();

}  // namespace wh
