// `--record FILE`: writes down a run as it is played, so `--replay` can play it again. It notes
// each frame's length, every device input as it is fed (and the window's losses and gains of
// focus, which pause the game), and every call the driver bot makes on
// the bus's controls with the frame, step and pass it was made in; at the end it adds how the
// run ended (the bus's pose, the store) and saves the file.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/ReplayFile.h"
#include "platform/store/KeyValueStore.h"
#include "vehicle/ControlTape.h"

namespace wh {

struct CommandLine;

class InputRecorder : public EngineSystem,
                      public ControlTape::Listener,
                      public InputState::FeedListener {
 public:
  // Starts recording the engine's run from its next frame.
  static InputRecorder& Attach(Engine& engine, const CommandLine& cli);
  ~InputRecorder() override;

  // What the run looks like now, as a footer: frames so far, the player's bus, the store.
  static ReplayFile::Footer EndOf(Engine& engine);
  // Where the engine keeps the player's progress, and the files there the game reads back.
  static std::filesystem::path DataDir(const Engine& engine);
  static std::vector<std::pair<std::string, std::string>> DataFiles(
      const std::filesystem::path& dir);
  // A digest of every file under the content folder, names and bytes.
  static uint64_t ContentHash(const std::filesystem::path& dir);

  // Adds the footer and writes the file; false (and `error`) when it cannot be written.
  bool Save(std::string* error);
  const std::filesystem::path& File() const { return file_; }

  int Order() const override { return 1'000'000; }  // after every backend
  void BeginFrame() override;
  void EndFrame() override;
  void OnControl(const ControlAction& action) override;
  void OnFeed(const InputFeed& feed) override;
  // The player leaving the game (the window losing focus) and coming back.
  void OnPause(bool paused);

 private:
  InputRecorder(Engine& engine, std::filesystem::path file);

  Engine& engine_;
  std::filesystem::path file_;
  ReplayFile tape_;
  int pauseListener_ = 0;
  bool storeTaken_ = false;
  // The store as the last frame left it, taken again only after a write: what the program
  // writes once the frames are over (a lent bus given back) is not the run's.
  std::vector<KeyValueStore::Entry> storeAfterFrame_;
  uint64_t storeWrites_ = UINT64_MAX;
};

// Saves the recording (if one was asked for) when the run is over, whichever way main returns.
class RecordingOnExit {
 public:
  RecordingOnExit(Engine& engine, const CommandLine& cli);
  ~RecordingOnExit();
  RecordingOnExit(const RecordingOnExit&) = delete;
  RecordingOnExit& operator=(const RecordingOnExit&) = delete;

 private:
  InputRecorder* recorder_ = nullptr;
};

}  // namespace wh
