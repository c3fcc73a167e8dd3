// The bus's effects: its lamps' glows (indicators, brake and reversing lamps) with the effects
// component that drives them, the tyre marks and particles, and the camera view settings.
#pragma once

namespace wh {

class GameObject;
struct BusShape;

// Needs the bus's model, interior and wheels in place.
void AddBusEffects(GameObject& bus, const BusShape& shape);

}  // namespace wh
