// One worker composes the tracks in order, the menu's first; silent tracks need no worker.
#include "content/audio/MusicLibrary.h"

#include "content/audio/MusicComposer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace wh {

MusicLibrary::MusicLibrary(bool waitForTracks, bool silent)
    : waitForTracks_(waitForTracks), silent_(silent) {}

// The worker writes to promises_ through this, so it must finish before the members go. Tracks not
// yet composed are still composed first, which can make destruction wait.
MusicLibrary::~MusicLibrary() {
  if (worker_.joinable()) worker_.join();
}

MusicLibrary& MusicLibrary::Of(Engine& engine) {
  if (auto* existing = engine.GetSystem<MusicLibrary>()) return *existing;
  const bool heard = AudioSystem::Of(engine).Backend().Hears();
  return engine.AddSystem(std::make_unique<MusicLibrary>(engine.Options().headless, !heard));
}

void MusicLibrary::StartComposing() {
  // A filled tracks_ marks composing as started, so repeated requests neither start a second
  // worker nor set a promise twice.
  if (!tracks_.empty()) return;
  const int count = MusicComposer::TrackCount();
  promises_.resize(static_cast<size_t>(count));
  // Every future is taken before the worker starts; from then on neither vector changes size, and
  // the worker touches only the promises.
  for (auto& p : promises_) tracks_.push_back(p.get_future().share());
  if (silent_) {
    for (int i = 0; i < count; ++i)
      promises_[static_cast<size_t>(i)].set_value(MusicComposer::SilentClip(i));
    return;
  }
  worker_ = std::thread([this, count] {
    for (int i = 0; i < count; ++i) {
      promises_[static_cast<size_t>(i)].set_value(MusicComposer::ComposeClip(i));
    }
  });
}

AudioClipPtr MusicLibrary::Peek(int track) {
  StartComposing();
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  const auto& future = tracks_[static_cast<size_t>(track)];
  // A zero wait only polls. With waitForTracks_ set it is skipped, and get() blocks until the
  // track is ready.
  if (!waitForTracks_ && future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return nullptr;
  }
  return future.get();
}

MusicTrack MusicLibrary::Track(int track) {
  StartComposing();
  // The function keeps this, so it must not outlive the library. Each call peeks afresh.
  return [this, track] { return Peek(track); };
}

}  // namespace wh
