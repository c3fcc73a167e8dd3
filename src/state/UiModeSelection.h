// The six play modes, their groups, and their value names (used inside store keys and
// analytics event names). As a component it sits on a mode button of the menu and says which
// mode it stands for and which level list belongs to it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace wh {

class LevelSelection;

class UiModeSelection : public Component {
 public:
  enum class Modes {
    CityPickDrop = 0,
    CityFreeDrive = 1,
    OffroadPickDrop = 2,
    OffroadFreeDrive = 3,
    BusParking = 4,
    SteeringOnlyParking = 5,
  };
  static constexpr int kModeCount = 6;

  static std::string_view Name(Modes mode);
  // What the player reads: "CITY PICK & DROP" on the menu's cards and the level's caption.
  static std::string_view Title(Modes mode);
  // Exact value name ("CityPickDrop"); nothing for any other text.
  static std::optional<Modes> FromName(std::string_view name);

  static bool IsPickDrop(Modes m) {
    return m == Modes::CityPickDrop || m == Modes::OffroadPickDrop;
  }
  static bool IsFreeDrive(Modes m) {
    return m == Modes::CityFreeDrive || m == Modes::OffroadFreeDrive;
  }
  static bool IsParking(Modes m) {
    return m == Modes::BusParking || m == Modes::SteeringOnlyParking;
  }
  static bool IsCity(Modes m) { return m == Modes::CityPickDrop || m == Modes::CityFreeDrive; }
  static bool IsOffroad(Modes m) {
    return m == Modes::OffroadPickDrop || m == Modes::OffroadFreeDrive;
  }

  // Set in the scene: the mode, its level list panel and that list (none for free drive).
  Modes _mode = Modes::CityPickDrop;
  Ref<GameObject> _myLevelsMainPanel;
  Ref<LevelSelection> _myLevelSelection;

  Modes GetMode() const { return _mode; }
  GameObject* GetMyLevelsPanel() const { return _myLevelsMainPanel.Get(); }
  LevelSelection* GetMyLevelSelection() const { return _myLevelSelection.Get(); }
};

}  // namespace wh
