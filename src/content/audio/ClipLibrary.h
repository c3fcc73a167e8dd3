// Every sound the game plays, made on first use and kept for the life of the engine: clips
// synthesised procedurally (the same samples on every run) and spoken lines through a speech
// synthesiser (espeak-ng by default). A line that cannot be spoken becomes a short tone, with
// a warning, so nothing that plays it breaks.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/audio/SpeechSynthesizer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/EngineSystem.h"

namespace wh {

class Engine;

class ClipLibrary : public EngineSystem {
 public:
  // Names of spoken stop names start with this, followed by the stop's name as spoken.
  static constexpr std::string_view kStopNamePrefix = "stop:";

  explicit ClipLibrary(std::unique_ptr<SpeechSynthesizer> speech = nullptr);
  ~ClipLibrary() override;

  // The library of the current engine, created on first use.
  static ClipLibrary& Get();
  static ClipLibrary& Of(Engine& engine);

  // Every fixed clip name (synthesised and spoken), in a stable order.
  static const std::vector<std::string>& Names();
  // The spoken lines among Names().
  static const std::vector<std::string>& SpokenNames();
  static bool Has(std::string_view name);
  // The text a spoken clip says ("" for other names); for "stop:..." the stop's name.
  static std::string SpokenText(std::string_view name);

  // The clip called `name` (one of Names(), or "stop:<name>"); null, with a warning naming
  // it, for an unknown name.
  AudioClipPtr Clip(std::string_view name);
  // The spoken name of a stop: Clip("stop:" + stopName).
  AudioClipPtr StopName(std::string_view stopName);
  // Clips for a numbered family: "horn" gives horn_0, horn_1, ... as far as they go.
  std::vector<AudioClipPtr> Family(std::string_view prefix);

  // Clips made so far.
  size_t CachedCount() const { return cache_.size(); }

 private:
  AudioClipPtr Speak(const std::string& name, const std::string& text, const std::string& voice);

  std::unique_ptr<SpeechSynthesizer> speech_;
  std::map<std::string, AudioClipPtr, std::less<>> cache_;
};

}  // namespace wh
