// The materials of one bus: its own paint and accent colours, and the glass, trim, tyres, rims,
// lamps and cabin fittings in the shades every bus shares.
#pragma once

#include <memory>
#include <string_view>

#include "platform/render/Material.h"

namespace wh {

struct BusLivery {
  std::shared_ptr<Material> paint;
  std::shared_ptr<Material> accent;
  std::shared_ptr<Material> glass;
  std::shared_ptr<Material> trim;
  std::shared_ptr<Material> tyre;
  std::shared_ptr<Material> rim;
  std::shared_ptr<Material> headLamp;
  std::shared_ptr<Material> tailLamp;
  std::shared_ptr<Material> brakeLamp;
  std::shared_ptr<Material> indicator;
  std::shared_ptr<Material> sign;
  std::shared_ptr<Material> floor;
  std::shared_ptr<Material> panel;
  std::shared_ptr<Material> seat;
  std::shared_ptr<Material> dashboard;
  std::shared_ptr<Material> needle;

  // The known buses keep their colours; any other name gets a paint picked from its name.
  static BusLivery For(std::string_view busName);
};

}  // namespace wh
