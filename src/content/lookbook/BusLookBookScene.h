// The bus pages of the look-book: every bus parked in a row seen from the front three-quarter
// ("BusLookBook", and by night "BusLookBookNight"), and one bus at a time from one side:
// "BusLookBook.<bus>.Front", ".Side" (the door side, doors open), ".Rear" and ".Inside" (the aisle,
// from behind the driver).
#pragma once

namespace wh {

class Engine;
inline constexpr const char* kBusLookBookSceneName = "BusLookBook";
inline constexpr const char* kBusLookBookNightSceneName = "BusLookBookNight";

// Registers the row scene and the four shots of every bus in content/buses.json.
void RegisterBusLookBookScenes(Engine& engine);

}  // namespace wh
