// The garage's scene parts: every bus of the fleet in the kerb lane of the menu's terminal with
// its drive path through the bay, and the garage panel's bars, price, buy and select buttons.
#pragma once

#include <string>
#include <string_view>

namespace wh {

class GameObject;
class MainMenuFlow;
class Transform;
class VehicleManager;

// The buses under `menu._playerBusesContainer`, held still (the menu has no driver), and the
// manager that shows them; the stored bus stands at the display point.
VehicleManager* BuildGarageBay(MainMenuFlow& menu, Transform* world);
// A fleet name as the nameplate shows it: "LongCityBus" reads "LONG CITY BUS".
std::string BusDisplayName(std::string_view name);
// The panel's contents, wired to `menu._vehicleManager`.
void BuildGarageControls(MainMenuFlow& menu, GameObject* panel);

}  // namespace wh
