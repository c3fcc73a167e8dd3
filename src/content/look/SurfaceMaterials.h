// The ground and building surfaces every world draws with, made in code and shared, so that a
// street in the city and a village lane off-road read alike and batch together. Each call returns
// the same material for the same arguments.
#pragma once

#include <memory>

namespace wh {

class Material;

enum class Surface {
  Asphalt,
  WetAsphalt,
  LaneMarking,
  Pavement,
  Kerb,
  Grass,
  Dirt,
  Gravel,
  Rock,
  Water,
  Roof,
  Glass,
};

class SurfaceMaterials {
 public:
  static std::shared_ptr<Material> Get(Surface surface);
  // A building facade with rows of windows; `style` (0..3) picks wall colour and window pattern;
  // at night some windows are lit.
  static std::shared_ptr<Material> Facade(int style, bool night);
  // Metres of world per repeat of the surface's texture, for the builders' UVs.
  static float TileMetres(Surface surface);
};

}  // namespace wh
