// The composed music of one engine: every track is composed once, on a worker thread started by
// the first request, and kept in memory for the engine's life. A window run asks without
// waiting (a track not yet ready reads as null and the sound manager asks again); a headless
// run waits for it, so its sound repeats from run to run. When nobody hears the engine's sound
// (the null audio backend), the tracks are silent clips of the same lengths, made at once.
#pragma once

#include <future>
#include <thread>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/core/EngineSystem.h"

namespace wh {

class Engine;

class MusicLibrary : public EngineSystem {
 public:
  explicit MusicLibrary(bool waitForTracks, bool silent = false);
  ~MusicLibrary() override;
  static MusicLibrary& Of(Engine& engine);

  // The track as the sound manager takes it (track 0 is the menu's, see MusicComposer).
  MusicTrack Track(int track);
  // The track now: the clip, or null while it is being composed or for an unknown track.
  AudioClipPtr Peek(int track);

 private:
  void StartComposing();

  bool waitForTracks_;
  bool silent_;
  std::vector<std::promise<AudioClipPtr>> promises_;
  std::vector<std::shared_future<AudioClipPtr>> tracks_;
  std::thread worker_;
};

}  // namespace wh
