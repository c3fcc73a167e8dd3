// Reading and painting the traffic liveries.
#include "content/traffic/TrafficLiveries.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "content/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace wh {
namespace {

// Used in messages only. Load asks for the file by its bare name, so renaming it means changing
// both.
constexpr const char* kFile = "content/traffic_liveries.json";

// A missing field gives nullopt without a problem, so the caller keeps the design's default
// colour; a value that is no string or no hex colour gives nullopt and adds a problem.
std::optional<Color> ColorField(const nlohmann::json& record, const char* field,
                                const std::string& where, std::vector<std::string>& problems) {
  auto it = record.find(field);
  if (it == record.end()) return std::nullopt;
  std::optional<Color> c = it->is_string() ? Color::FromHex(it->get<std::string>()) : std::nullopt;
  if (!c)
    problems.push_back(
        fmt::format("{}: {}: {} is not a colour like \"#1a2b3c\"", kFile, where, field));
  return c;
}

std::optional<LiveryDesign> ParseDesign(const nlohmann::json& record, const std::string& where,
                                        std::vector<std::string>& problems) {
  if (!record.is_object()) {
    problems.push_back(fmt::format("{}: {}: not an object", kFile, where));
    return std::nullopt;
  }
  LiveryDesign d;
  const std::string pattern = record.value("pattern", std::string("plain"));
  if (auto p = LiveryPainter::PatternFromName(pattern)) {
    d.pattern = *p;
  } else {
    problems.push_back(
        fmt::format("{}: {}: unknown pattern \"{}\" (plain, stripe, twoTone, checker or lettering)",
                    kFile, where, pattern));
    return std::nullopt;
  }
  // Marks where this design's own colour and text problems begin. With 2 already listed, a bad
  // base and a bad accent make 4, so the check at the end drops the design after both were
  // reported in one pass.
  const size_t before = problems.size();
  if (auto c = ColorField(record, "base", where, problems)) d.base = *c;
  if (auto c = ColorField(record, "accent", where, problems)) d.accent = *c;
  if (d.pattern == LiveryDesign::Pattern::Lettering) {
    auto text = record.find("text");
    if (text == record.end() || !text->is_string() || text->get<std::string>().empty()) {
      problems.push_back(fmt::format("{}: {}: lettering needs a text", kFile, where));
    } else {
      d.text = text->get<std::string>();
      for (char c : d.text) {
        if (!LiveryPainter::HasGlyph(c)) {
          problems.push_back(
              fmt::format("{}: {}: text \"{}\" has '{}'; use capitals, digits, spaces and \"&-.\"",
                          kFile, where, d.text, c));
          // One unusable character is enough to reject the text, so the rest go unreported.
          break;
        }
      }
    }
  }
  if (problems.size() != before) return std::nullopt;
  return d;
}

}  // namespace

// Keeps what it can: a bad kind or design adds a problem and the loop moves on. Logging is left to
// the caller.
TrafficLiveryBook ParseTrafficLiveries(const nlohmann::json& doc) {
  TrafficLiveryBook book;
  const auto kinds = doc.is_object() ? doc.find("kinds") : doc.end();
  if (!doc.is_object() || kinds == doc.end() || !kinds->is_object()) {
    book.problems.push_back(
        fmt::format("{}: needs an object \"kinds\" of lists by car kind", kFile));
    return book;
  }
  for (const auto& [kind, list] : kinds->items()) {
    if (!list.is_array()) {
      book.problems.push_back(
          fmt::format("{}: kind \"{}\" is not a list of liveries", kFile, kind));
      continue;
    }
    // The kind is entered even if all its designs fail, which leaves an empty list and, later, no
    // textures.
    std::vector<LiveryDesign>& designs = book.kinds[kind];
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string where = fmt::format("kind \"{}\" livery {}", kind, i + 1);
      if (auto d = ParseDesign(list[i], where, book.problems)) designs.push_back(*d);
    }
  }
  return book;
}

TrafficLiveries& TrafficLiveries::Of(Engine& engine) {
  if (auto* existing = engine.GetSystem<TrafficLiveries>()) return *existing;
  return engine.AddSystem(std::make_unique<TrafficLiveries>());
}

void TrafficLiveries::Load() {
  // Set before reading, so a missing file is tried and warned about once, not for every car that
  // asks for its textures.
  loaded_ = true;
  std::string error;
  std::optional<nlohmann::json> doc =
      Engine::Current().Resources().LoadContentJson("traffic_liveries", &error);
  if (!doc) {
    Log::Warning("{}: {}; traffic keeps its plain paint", kFile, error);
    return;
  }
  TrafficLiveryBook book = ParseTrafficLiveries(*doc);
  for (const std::string& problem : book.problems) Log::Warning(problem);
  for (const auto& [kind, designs] : book.kinds) {
    auto& textures = textures_[kind];
    for (size_t i = 0; i < designs.size(); ++i) {
      // The index is added to the kind's seed so that the designs of one kind are not all painted
      // from the same seed.
      textures.push_back(LiveryPainter::Paint(designs[i], Synth::SeedFor(kind) + i));
    }
  }
}

// Reads and paints on the first call. The reference stays good for the life of this object, since
// textures_ is not changed after loading; an unknown kind gets the static empty list, not a new
// entry in the map.
const std::vector<std::shared_ptr<Texture2D>>& TrafficLiveries::TexturesFor(std::string_view kind) {
  static const std::vector<std::shared_ptr<Texture2D>> kNone;
  if (!loaded_) Load();
  auto it = textures_.find(kind);
  return it == textures_.end() ? kNone : it->second;
}

}  // namespace wh
