/*
 * Counts the levels in the map files, starting from the default counts in the struct. FromContent
 * reads each map once and hands the result to CountList, which overwrites a count only when it
 * finds a non-empty list. A missing or broken map therefore leaves the default in place, and For
 * gives the counts out by mode.
 */
#include "content/menu/MenuLevelCounts.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/ResourceLoader.h"

namespace wh {
namespace {

// The map's data, or nothing (a map not built yet quietly, an unreadable one with a warning).
std::optional<nlohmann::json> ReadMap(const char* map) {
  ResourceLoader loader(ResourceLoader::DefaultContentDir());
  std::error_code ec;
  // With the error code passed in, a failed check does not throw; it returns false and the map
  // counts as not built yet.
  if (!std::filesystem::exists(loader.ContentDir() / "maps" / (std::string(map) + ".json"), ec))
    return std::nullopt;
  std::string error;
  auto json = loader.LoadContentJson(std::string("maps/") + map, &error);
  if (!json) Log::Warning("Main menu: maps/{}.json cannot be read ({})", map, error);
  return json;
}

// The size of a non-empty list at `path` (keys from the top), else `count` kept with a warning.
void CountList(const std::optional<nlohmann::json>& json, const char* map,
               std::initializer_list<const char*> path, int& count) {
  // ReadMap has already warned if that was called for, so nothing is logged twice.
  if (!json) return;
  const nlohmann::json* at = &*json;
  std::string where;
  for (const char* key : path) {
    where += where.empty() ? key : fmt::format(".{}", key);
    // The key is checked before indexing because a const JSON object must not be indexed by a key
    // it lacks. The walk stops at the first missing key, so the warning names the path only up to
    // there.
    at = at->is_object() && at->contains(key) ? &(*at)[key] : nullptr;
    if (!at) break;
  }
  if (!at || !at->is_array() || at->empty()) {
    Log::Warning("Main menu: maps/{}.json has no list of levels at '{}'; the mode keeps {} levels",
                 map, where, count);
    return;
  }
  count = static_cast<int>(at->size());
}

}  // namespace

int MenuLevelCounts::For(UiModeSelection::Modes mode) const {
  switch (mode) {
    case UiModeSelection::Modes::CityPickDrop:
      return cityPickDrop;
    case UiModeSelection::Modes::OffroadPickDrop:
      return offroadPickDrop;
    case UiModeSelection::Modes::BusParking:
      return busParking;
    case UiModeSelection::Modes::SteeringOnlyParking:
      return steeringOnlyParking;
    default:
      // Modes without a level list have no levels.
      return 0;
  }
}

MenuLevelCounts MenuLevelCounts::FromContent() {
  MenuLevelCounts counts;
  const auto city = ReadMap("city");
  CountList(city, "city", {"city", "levels"}, counts.cityPickDrop);
  const auto offroad = ReadMap("offroad");
  CountList(offroad, "offroad", {"levels"}, counts.offroadPickDrop);
  // One read serves both parking lists, so an unreadable file gives one warning, not two.
  const auto parking = ReadMap("parking");
  CountList(parking, "parking", {"levels", "BusParking"}, counts.busParking);
  CountList(parking, "parking", {"levels", "SteeringOnlyParking"}, counts.steeringOnlyParking);
  return counts;
}

}  // namespace wh
