#include "content/menu/MenuLevelCounts.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/ResourceLoader.h"

namespace wh {
namespace {

// The levels of a map: its "levels" list, at the top or in the map's own section.
void CountLevels(const char* map, const char* section, int& count) {
  ResourceLoader loader(ResourceLoader::DefaultContentDir());
  std::error_code ec;
  // A map not built yet leaves its modes at the default count, quietly.
  if (!std::filesystem::exists(loader.ContentDir() / "maps" / (std::string(map) + ".json"), ec))
    return;
  std::string error;
  const auto json = loader.LoadContentJson(std::string("maps/") + map, &error);
  if (!json) {
    Log::Warning("Main menu: maps/{}.json cannot be read ({}); its modes keep {} levels", map,
                 error, count);
    return;
  }
  const nlohmann::json* levels = nullptr;
  if (json->is_object() && json->contains("levels")) levels = &(*json)["levels"];
  if (!levels && json->is_object() && json->contains(section) && (*json)[section].is_object() &&
      (*json)[section].contains("levels"))
    levels = &(*json)[section]["levels"];
  if (!levels || !levels->is_array() || levels->empty()) {
    Log::Warning("Main menu: maps/{}.json has no list of levels; its modes keep {} levels", map,
                 count);
    return;
  }
  count = static_cast<int>(levels->size());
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
      return 0;
  }
}

MenuLevelCounts MenuLevelCounts::FromContent() {
  MenuLevelCounts counts;
  CountLevels("city", "city", counts.cityPickDrop);
  CountLevels("offroad", "offroad", counts.offroadPickDrop);
  CountLevels("parking", "parking", counts.busParking);
  counts.steeringOnlyParking = counts.busParking;
  return counts;
}

}  // namespace wh
