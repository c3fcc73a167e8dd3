// A recorded run: what set it up (game, content, level, seed, the store as it began), every
// frame's length, what the player did and when, and how the run ended (the bus's pose and the
// store). Binary, versioned, behind a magic number, packed with zlib (whose check catches a
// damaged file); Decode names the byte where a bad file goes wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/store/KeyValueStore.h"

namespace wh {

struct ReplayFile {
  static constexpr std::string_view kMagic = "WHRP";
  static constexpr uint16_t kVersion = 1;

  struct Header {
    std::string gameVersion;
    uint64_t contentHash = 0;
    std::string mode;
    int32_t level = 0;
    std::string weather;
    std::string timeOfDay;
    uint64_t seed = 0;
    std::string ads;
    std::string scene;  // the scene the run started in
    bool offline = false;
    // Who played: "autoplay" (the mode's bot), or "" (someone at the keyboard and screen).
    std::string agent;
    // The consent the run was started with ("stored", "ask", "granted", "denied").
    std::string consent;
    // The other files of the data directory as the run began (the consent choice, ...), by
    // name, so a replay's scratch directory holds what the player's did.
    std::vector<std::pair<std::string, std::string>> dataFiles;
    // The store as the run began.
    std::vector<KeyValueStore::Entry> store;
    bool operator==(const Header&) const = default;
  };

  // When, within its frame, an event happened.
  enum Phase : uint32_t {
    kBeforeFrame = 0,  // device input, latched as the frame began
    kUpdate = 1,
    kLateUpdate = 2,
    kFixedStep = 3,  // + the step's index within the frame
  };

  // A device's input (a key, an axis, a pointer ...) or a hand on the controls; the meaning of
  // the numbers and the text goes with the name.
  struct Event {
    int64_t frame = 0;  // 1 = the first frame of the run
    uint32_t phase = kBeforeFrame;
    std::string name;
    float a = 0.0f;
    float b = 0.0f;
    float z = 0.0f;
    int32_t c = 0;
    std::string text;
    bool operator==(const Event&) const = default;
  };

  struct Footer {
    int64_t frames = 0;
    bool hasBus = false;
    Vector3 busPosition;
    Quaternion busRotation;
    uint64_t storeDigest = 0;
    // Where the game's random generator stood: a run that drew other numbers ends elsewhere.
    uint64_t randomState = 0;
    // The store as the run ended.
    std::vector<KeyValueStore::Entry> store;
    // The other files of the data directory as the run ended.
    std::vector<std::pair<std::string, std::string>> dataFiles;
  };

  Header header;
  // The real length of every frame, in order.
  std::vector<double> frameTimes;
  // In the order they happened.
  std::vector<Event> events;
  Footer footer;

  std::string Encode() const;
  // Nothing (and `error` names the problem and its byte offset) for a damaged file.
  static std::optional<ReplayFile> Decode(std::string_view bytes, std::string* error);

  // Writes through a temporary file, so a failed write leaves no half file behind.
  bool Save(const std::filesystem::path& file, std::string* error) const;
  static std::optional<ReplayFile> Load(const std::filesystem::path& file, std::string* error);

  // FNV-1a, 64 bits.
  static uint64_t Hash(std::string_view bytes, uint64_t seed = 14695981039346656037ull);
  static uint64_t StoreDigest(const std::vector<KeyValueStore::Entry>& entries);
};

}  // namespace wh
