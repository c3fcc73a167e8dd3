// The class-wide access point to the driver's commands: one record, refreshed from the mobile
// controls whenever they exist, and otherwise left as it was.
#pragma once

#include "vehicle/Torv_Inputs.h"

namespace wh {

class Torv_InputManager {
 public:
  static inline Torv_Inputs inputs;

  // Copies everything but the clutch from the mobile controls' record when they exist.
  static Torv_Inputs& GetInputs();
};

}  // namespace wh
